#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/windows/DemoSiteProcess.h"
#include "tests/e2e/wine/WineLauncherFixture.h"
#include "tests/support/DisplayStackInput.h"

// The game window under Wine. Wine's control loads no page, so no player can pick a server:
// the login page configured is a play address itself, whose first navigation the login window
// takes for the player's choice.
namespace winee2e {
namespace {

namespace input = wgqb::testsupport::input;

constexpr char kRunKey[] = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class WineGameWindowTest : public WineLauncherTest {
 protected:
  void StartGame(const DemoSiteProcess& site) {
    session_->Configure(site.Origin(), "GameLoginUrl=" + site.Origin() +
                                           "/play_games/launcher/server/wg/?sid=1\r\n");
    session_->Start();
    ASSERT_TRUE(WaitUntil([&] { return (game_ = FindGameWindow()).has_value(); }, 30s))
        << "no game window";
    // Maximised over the work area: the tray's strip stays in sight below it.
    const ScreenRect workArea = Screen().WorkArea();
    ASSERT_LT(workArea.height, Screen().ScreenSize().height) << "no strip for the tray";
    ASSERT_TRUE(WaitUntil([&] { return Screen().Geometry(*game_) == workArea; }, 10s))
        << "the game window is not maximised over the work area: "
        << Describe(Screen().Geometry(*game_));
  }

  static std::string Describe(const ScreenRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
  }

  // Mapped, owned by nobody, wider than the launcher's windows.
  std::optional<XWindowId> FindGameWindow() {
    for (XWindowId window : session_->Windows()) {
      if (Screen().IsMapped(window) && !Screen().TransientFor(window) &&
          Screen().Geometry(window).width > 1024) {
        return window;
      }
    }
    return std::nullopt;
  }

  // A title-bar button by its distance from the window's right edge and its width.
  void ClickTitleButton(int rightDistance, int width) {
    const ScreenRect area = Screen().Geometry(*game_);
    input::Click(area.x + area.width - rightDistance - width / 2, area.y + 14);
  }
  void ClickBossKey() { ClickTitleButton(92, 29); }
  void ClickSettings() { ClickTitleButton(155, 55); }

  std::vector<XWindowId> TrayIcons() { return Screen().MappedWindowsWithProperty("_XEMBED_INFO"); }

  // Wine's shell draws the tray icons and shows an icon's tip in a window of its own once the
  // icon's window has had the pointer's moves: from then on a press there reaches the icon.
  std::vector<XWindowId> MappedShellWindows() {
    std::vector<XWindowId> mapped;
    for (XWindowId window : WineLauncherSession::WindowsOf("explorer.exe")) {
      if (Screen().IsMapped(window)) {
        mapped.push_back(window);
      }
    }
    return mapped;
  }
  bool ShowsANewShellWindow(const std::vector<XWindowId>& before) {
    return std::ranges::any_of(MappedShellWindows(), [&](XWindowId window) {
      return std::ranges::find(before, window) == before.end();
    });
  }

  // A mapped window of the program's that is none of the launcher's and lies at corner.
  std::optional<XWindowId> MenuAt(int x, int y) {
    for (XWindowId window : session_->Windows()) {
      const ScreenRect place = Screen().Geometry(window);
      if (window != *game_ && Screen().IsMapped(window) && place.x == x && place.y == y &&
          place.width < 400) {
        return window;
      }
    }
    return std::nullopt;
  }

  std::string LanderIni() const {
    std::ifstream in(session_->DataFolder() / "lander.ini", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::optional<XWindowId> game_;
};

TEST_F(WineGameWindowTest, TheBossKeyHidesTheGameToOneTrayIconWhoseClickShowsItBack) {
  DemoSiteProcess site(folder_ / "site");
  ASSERT_TRUE(site.Running());
  StartGame(site);
  // The launcher's own title bar (dark, under no frame of the window manager's) over the page.
  const ScreenRect area = Screen().Geometry(*game_);
  EXPECT_TRUE(WaitUntil([&] {
    const Rgb bar = Screen().Capture().Pixel(area.x + area.width / 2, area.y + 10);
    return bar.red < 60 && bar.green < 60 && bar.blue < 90;
  })) << "no title bar of the launcher's";
  SaveScreenshot("wine-game-window");
  ASSERT_TRUE(TrayIcons().empty());
  EXPECT_NE(site.Log().find("GET /play_games/launcher/server/wg/?sid=1&version=1000 "),
            std::string::npos)
      << site.Log();

  ClickBossKey();
  ASSERT_TRUE(WaitUntil([&] { return !Screen().IsMapped(*game_); }))
      << "the boss key did not hide the game window";
  ASSERT_TRUE(WaitUntil([&] { return TrayIcons().size() == 1; }, 10s)) << "no tray icon";
  EXPECT_FALSE(FindGameWindow());

  const ScreenRect icon = Screen().Geometry(TrayIcons().front());
  const std::vector<XWindowId> shellWindows = MappedShellWindows();
  input::MovePointer(icon.x + icon.width / 2, icon.y + icon.height / 2);
  ASSERT_TRUE(WaitUntil([&] { return ShowsANewShellWindow(shellWindows); }, 10s))
      << "no tip over the tray icon at " << Describe(icon);
  input::PressButton();
  input::ReleaseButton();
  ASSERT_TRUE(WaitUntil([&] { return Screen().IsMapped(*game_); }, 10s))
      << "a click on the tray icon did not show the game window";
  EXPECT_TRUE(WaitUntil([&] { return TrayIcons().empty(); })) << "the tray icon stays";
  const ScreenRect workArea = Screen().WorkArea();
  EXPECT_TRUE(WaitUntil([&] { return Screen().Geometry(*game_) == workArea; }))
      << "the game window came back not maximised: " << Describe(Screen().Geometry(*game_));
}

// The settings menu's last item switches start with Windows: the Run value of the launcher
// in the data folder appears when it was missing and goes when it was there; either way the
// choice by hand is recorded in lander.ini.
class WineStartWithWindowsTest : public WineGameWindowTest,
                                 public testing::WithParamInterface<bool> {};

TEST_P(WineStartWithWindowsTest,
       TheSettingsMenuOpensUnderItsButtonSwitchesTheRunValueAndOpensAgain) {
  const bool wasOn = GetParam();
  const std::string command =
      std::string("\"") + WineLauncherSession::kDataFolder + "\\wgqb.exe\" /autorun";
  if (wasOn) {
    ASSERT_EQ(session_->Prefix()
                  .Run({"reg", "add", kRunKey, "/v", kTitle, "/t", "REG_SZ", "/d", command, "/f"})
                  .exitCode,
              0);
  }
  DemoSiteProcess site(folder_ / "site");
  ASSERT_TRUE(site.Running());
  StartGame(site);
  ASSERT_EQ(session_->Prefix().RegistryValue(kRunKey, kTitle).has_value(), wasOn);

  const ScreenRect area = Screen().Geometry(*game_);
  const int menuX = area.x + area.width - 210;
  const int menuY = area.y + 27;
  ClickSettings();
  ASSERT_TRUE(WaitUntil([&] { return MenuAt(menuX, menuY).has_value(); }))
      << "no menu with its corner at (" << menuX << ", " << menuY << ")";
  SaveScreenshot(wasOn ? "wine-settings-menu-checked" : "wine-settings-menu");
  input::PressKey("Up");
  input::PressKey("Return");
  if (wasOn) {
    EXPECT_TRUE(WaitUntil([&] { return !session_->Prefix().RegistryValue(kRunKey, kTitle); }, 10s))
        << "the Run value stays";
  } else {
    std::optional<std::string> value;
    ASSERT_TRUE(WaitUntil(
        [&] { return (value = session_->Prefix().RegistryValue(kRunKey, kTitle)).has_value(); },
        10s))
        << "no Run value";
    EXPECT_EQ(*value, command);
  }
  EXPECT_TRUE(WaitUntil([&] {
    const std::string ini = LanderIni();
    return ini.find("[Operate]") != std::string::npos &&
           ini.find("ManualAutoRun=1") != std::string::npos;
  })) << LanderIni();
  // And the menu opens again, as often as the player asks. Under Wine a press at the moment the
  // menu has gone is lost (one 300 ms later is served), so the second press comes a moment later,
  // as a player's would.
  ASSERT_TRUE(WaitUntil([&] { return !MenuAt(menuX, menuY); })) << "the menu stays open";
  std::this_thread::sleep_for(1s);
  ClickSettings();
  EXPECT_TRUE(WaitUntil([&] { return MenuAt(menuX, menuY).has_value(); }))
      << "the menu did not open a second time";
  input::PressKey("Escape");
}

INSTANTIATE_TEST_SUITE_P(RunValue, WineStartWithWindowsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "WasThere" : "WasMissing";
                         });

}  // namespace
}  // namespace winee2e
