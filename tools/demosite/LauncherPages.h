#pragma once

#include <string>
#include <string_view>

// The pages shown inside the launcher's login window (522 x 288, no scroll bars).

// The login form; error is shown under the fields when not empty.
std::string LoginPage(std::string_view error);

// The server list of a logged-in player, with the logout link.
std::string ServerListPage(std::string_view account);
