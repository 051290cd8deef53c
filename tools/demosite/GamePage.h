#pragma once

#include "tools/demosite/Servers.h"

#include <string>
#include <string_view>

// The game page of one server. origin is "http://host:port" as the client reached the site;
// via names the form of the reload command that led here (empty on the first visit).
// Besides the game it offers every page-to-client request the launcher must handle, and
// reports what happened in the page to /demo/event so that it shows in the request log.
// A still page draws its scene once and then runs nothing until the player acts.
enum class GameMotion { kAnimated, kStill };
std::string GamePage(const GameServer& server, std::string_view account, std::string_view origin,
                     std::string_view via, GameMotion motion = GameMotion::kAnimated);
