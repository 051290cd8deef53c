#pragma once

// The launcher as a player meets it on the display stack, against the demo site: its own data
// folder, its windows and login page found on the screen, the login typed on the keyboard and
// server 1 picked with the mouse.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DisplayStackScreen.h"

namespace player {

inline constexpr const char* kLauncherTitle = "星樂霧港奇兵錄";
// The login window's browser area, in the window.
inline constexpr wgqb::testsupport::ScreenRect kLoginBrowser{403, 223, 522, 288};

// A few pixels of the artwork, away from the browser area, to find it on the screen.
struct Artwork {
  int width = 0;
  int height = 0;
  std::vector<std::pair<int, int>> points;
  std::vector<wgqb::testsupport::Rgb> colours;
};

Artwork LoadArtwork(const std::filesystem::path& png);

// Points the launcher's data and cache folders (XDG_DATA_HOME, XDG_CACHE_HOME) under folder, with
// a lander.ini whose web origins are the site's.
void UseFreshDataFolder(const std::filesystem::path& folder, const std::string& siteOrigin);

// The mapped window that the window manager manages, titled title, whose size is width x height.
std::optional<wgqb::testsupport::ScreenRect> WindowOfSize(wgqb::testsupport::ScreenProbe& screen,
                                                          const std::string& title, int width,
                                                          int height);

// The login page's dark backdrop near the bottom-left corner of the page, where the status
// area before it is light.
bool ShowsLoginPage(const wgqb::testsupport::ScreenProbe& screen, int pageX, int pageY);

// Clicks the account field of the login page at (pageX, pageY) and types account and password.
void TypeLogin(int pageX, int pageY);
void ClickServerOne(int pageX, int pageY);

// The launcher's game window: mapped, and filling the work area.
std::optional<wgqb::testsupport::XWindowId> GameWindow(wgqb::testsupport::ScreenProbe& screen);
// Clicks the boss key in the title bar of the game window at rect.
void PressBossKey(const wgqb::testsupport::ScreenRect& game);

}  // namespace player
