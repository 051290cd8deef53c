#pragma once

#include <optional>
#include <span>
#include <string_view>

// The game servers the demo platform offers.
struct GameServer {
  int sid;
  std::string_view name;
  std::string_view status;  // the badge on the server list
};

std::span<const GameServer> GameServers();
std::optional<GameServer> FindGameServer(int sid);

// The path of a server's game page: it carries the launcher's play URL mark.
inline constexpr std::string_view kPlayPath = "/play_games/launcher/server/wg/";
inline constexpr std::string_view kLauncherPath = "/wg/launcher/";
inline constexpr std::string_view kLogoutUrlPath = "/login/logout/?forward=/wg/launcher/";
