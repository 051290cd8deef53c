/*
 * Holds the fixed table of servers and hands out all of it or one entry by sid.
 */
#include "tools/demosite/Servers.h"

#include <array>

namespace {

constexpr std::array<GameServer, 6> kServers{{
    {1, "霧都之心", "新服"},
    {2, "潮汐灣", "火爆"},
    {3, "燈塔崖", "推薦"},
    {4, "沉船礁", "順暢"},
    {5, "鹽霧港", "順暢"},
    {6, "星錨島", "順暢"},
}};

}  // namespace

// The span stays valid because kServers has static storage.
std::span<const GameServer> GameServers() {
  return kServers;
}

std::optional<GameServer> FindGameServer(int sid) {
  for (const GameServer& server : kServers) {
    if (server.sid == sid) {
      return server;
    }
  }
  return std::nullopt;
}
