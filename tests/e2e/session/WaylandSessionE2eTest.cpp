#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/e2e/app/CloseRequest.h"
#include "tests/e2e/app/LauncherProcess.h"
#include "tests/e2e/session/WaylandSession.h"
#include "tests/e2e/windows/DemoSiteProcess.h"
#include "tests/support/DisplayStack.h"

// The launcher in a Wayland session, as most current desktops run: it must choose XWayland
// itself, and say so clearly when there is no X display at all.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using wgqb::testsupport::Rgb;
using wgqb::testsupport::ScreenProbe;
using wgqb::testsupport::ScreenRect;
using wgqb::testsupport::WaitUntil;
using wgqb::testsupport::XWindowId;

constexpr char kTitle[] = "星樂霧港奇兵錄";
// The reason the launcher gives when it finds no X display, in every case.
constexpr char kNoX11Display[] = "the launcher runs on X11, in a Wayland session through XWayland";

void Configure(const std::string& origin) {
  fs::create_directories(LauncherDataFolder());
  std::ofstream(LauncherDataFolder() / "lander.ini")
      << "[Common]\nSiteBase=" << origin << "\nDownloadBase=" << origin << "\n";
}

struct LauncherWindows {
  XWindowId back = 0;
  XWindowId login = 0;
};

// The back window and the login window that it owns, both on screen.
std::optional<LauncherWindows> FindLauncherWindows(const ScreenProbe& screen) {
  for (XWindowId window : screen.FindWindows(kTitle)) {
    const auto owner = screen.TransientFor(window);
    if (owner && screen.IsMapped(window) && screen.IsMapped(*owner)) {
      return LauncherWindows{*owner, window};
    }
  }
  return std::nullopt;
}

// The demo site's launcher page is deep blue at the browser area's top-left corner (408, 232
// in the login window), unlike the artwork, the colour key and an engine that has not painted.
bool LoginPageShown(const ScreenProbe& screen, XWindowId login) {
  const Rgb c = screen.CaptureWindow(login).Pixel(408, 232);
  return c.blue > 70 && c.red < 90 && c.green < 120;
}

TEST(WaylandSessionE2eTest, TheLauncherRunsThroughXWaylandWithItsWindowsAligned) {
  WaylandSession session;
  DemoSiteProcess site(session.Root() / "site");
  ASSERT_TRUE(site.Running());
  Configure(site.Origin());
  const fs::path log = session.Root() / "wgqb.log";
  LauncherProcess launcher(WGQB_PROGRAM, {}, log);

  ScreenProbe& screen = session.Screen();
  std::optional<LauncherWindows> windows;
  ASSERT_TRUE(WaitUntil([&] { return (windows = FindLauncherWindows(screen)).has_value(); }, 30s))
      << "no launcher windows on XWayland; the launcher said:\n"
      << ReadText(log);
  const ScreenRect back = screen.Geometry(windows->back);
  EXPECT_EQ(screen.Geometry(windows->login), back) << "the login window lies over the artwork";
  EXPECT_EQ(back.width, 1024);
  EXPECT_EQ(back.height, 768);
  EXPECT_EQ(back.x, (1366 - 1024) / 2) << "the artwork window is centred on the screen";

  ASSERT_TRUE(WaitUntil([&] { return LoginPageShown(screen, windows->login); }, 30s))
      << "the login page";
  EXPECT_NE(site.Log().find("GET /wg/launcher/&version=1000 200"), std::string::npos);
  fs::create_directories(WGQB_SCREENSHOTS);
  screen.CaptureWindow(windows->login)
      .SavePng((fs::path(WGQB_SCREENSHOTS) / "wayland-session-login.png").string());

  AskWindowToClose(windows->back);
  EXPECT_EQ(launcher.WaitForExit(15s), 0);
}

// Where DISPLAY leads when there is no X display to open.
struct NoXDisplayCase {
  const char* name;
  std::optional<std::string> display;
  const char* said;
};

class NoXDisplayTest : public testing::TestWithParam<NoXDisplayCase> {};

TEST_P(NoXDisplayTest, TheLauncherEndsWithAClearMessage) {
  TestHome home;
  // A runtime folder without a Wayland display in it: no message box can open either.
  fs::create_directories(home.Root() / "runtime");
  home.Set("XDG_RUNTIME_DIR", (home.Root() / "runtime").string());
  home.Set("DISPLAY", GetParam().display);
  home.Set("WAYLAND_DISPLAY", std::nullopt);
  home.Set("GDK_BACKEND", "wayland");
  const fs::path log = home.Root() / "wgqb.log";
  LauncherProcess launcher(WGQB_PROGRAM, {}, log);

  EXPECT_EQ(launcher.WaitForExit(15s), 1);
  const std::string said = ReadText(log);
  EXPECT_NE(said.find(std::string("wgqb: ") + GetParam().said), std::string::npos) << said;
  EXPECT_NE(said.find(kNoX11Display), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoXDisplayTest,
    testing::Values(NoXDisplayCase{"Unset", std::nullopt, "no X display (DISPLAY is not set)"},
                    // No server listens on a display number this high.
                    NoXDisplayCase{"Unreachable", ":4071", "cannot open the X display :4071"}),
    [](const testing::TestParamInfo<NoXDisplayCase>& info) { return info.param.name; });

// Without XWayland the launcher still reaches the player: the message box opens on the Wayland
// display (the protocol log shows the window and its caption), and the box waits for the player.
TEST(WaylandSessionE2eTest, WithoutXWaylandTheMessageBoxShowsOnWayland) {
  WaylandSession session({.xwayland = false});
  const fs::path log = session.Root() / "wgqb.log";
  setenv("WAYLAND_DEBUG", "client", 1);
  LauncherProcess launcher(WGQB_PROGRAM, {}, log);
  unsetenv("WAYLAND_DEBUG");

  const auto boxShown = [&] {
    return ReadText(log).find("xdg_toplevel@") != std::string::npos &&
           ReadText(log).find(".set_title(\"错误\")") != std::string::npos;
  };
  ASSERT_TRUE(WaitUntil(boxShown, 20s)) << ReadText(log);
  const std::string said = ReadText(log);
  EXPECT_NE(said.find("wgqb: no X display (DISPLAY is not set)"), std::string::npos);
  EXPECT_NE(said.find(kNoX11Display), std::string::npos);
  EXPECT_TRUE(launcher.Running()) << "the box is modal: the launcher waits for the player";
}

}  // namespace
