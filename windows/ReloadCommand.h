#pragma once

#include <optional>
#include <string>

// The game page asks the client to reload it with "client://loadgame|" (an
// exact, case-sensitive prefix at the first position) followed by the URL.
// Returns that URL for a command, nothing for any other navigation.
//
// The client loads the target itself, past the engine's rules for what a
// web page may open, so only web addresses (http, https) and the empty
// target are taken: a page must not make the client open local files or
// other schemes with the client's rights.
std::optional<std::string> ReloadTarget(const std::string& url);

// Whether the URL starts with the reload command's prefix.
bool IsReloadCommand(const std::string& url);
