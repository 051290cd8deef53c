#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/windows/LauncherE2eFixture.h"

namespace {

// Windows of the launcher's process class, as xdotool lists them.
std::vector<XWindowId> WindowsOfClass(const std::string& name) {
  std::vector<XWindowId> windows;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(
      popen(("xdotool search --class " + name + " 2>/dev/null").c_str(), "r"), pclose);
  char line[64];
  while (pipe && std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    windows.push_back(std::strtoul(line, nullptr, 10));
  }
  return windows;
}

TEST_F(LauncherE2eTest, TheArtworkAndTheLoginPageDragTogetherOpenLinksAndClose) {
  DemoSiteProcess site(folder_ / "site");
  ASSERT_TRUE(site.Running());
  Configure(site.Origin());
  Start();

  LauncherWindows windows = WaitForLauncherWindows();
  ASSERT_NE(windows.login, 0u);
  ScreenRect back = Screen().Geometry(windows.back);
  ScreenRect login = Screen().Geometry(windows.login);
  EXPECT_EQ(back, login) << "the login window lies exactly over the artwork";
  EXPECT_EQ(login.width, Device(1024));
  EXPECT_EQ(login.height, Device(768));

  ASSERT_TRUE(WaitUntil([&] { return PageShown(windows); }, 30s)) << "the login page";
  EXPECT_NE(site.Log().find("GET /wg/launcher/&version=1000 200"), std::string::npos);
  std::this_thread::sleep_for(1s);
  SaveScreenshot("launcher-login-page");
  const ArtworkFile artwork;
  EXPECT_TRUE(
      Near(PixelAt(windows, kArtwork), artwork.Pixel(Device(kArtwork.x), Device(kArtwork.y))))
      << "the artwork shows through the login window";
  EXPECT_EQ(PixelsUnlike(artwork, windows, kTitleLettering), 0)
      << "every device pixel of the artwork comes from the picture at the display's scale";
  EXPECT_EQ(YellowPixelsInBrowserArea(windows), 0) << "the page covers the status text";

  // A drag on the artwork moves both windows.
  const int pressX = back.x + Device(kArtwork.x);
  const int pressY = back.y + Device(kArtwork.y);
  input::MovePointer(pressX, pressY);
  input::PressButton(1);
  for (int step = 1; step <= 5; ++step) {
    std::this_thread::sleep_for(60ms);
    input::MovePointer(pressX + Device(step * 12), pressY + Device(step * 8));
  }
  std::this_thread::sleep_for(200ms);
  input::ReleaseButton(1);
  ASSERT_TRUE(
      WaitUntil([&] { return Screen().Geometry(windows.back).x == back.x + Device(60); }, 5s))
      << "the back window did not follow the pointer";
  EXPECT_EQ(Screen().Geometry(windows.back).y, back.y + Device(40));
  EXPECT_TRUE(WaitUntil(
      [&] { return Screen().Geometry(windows.login) == Screen().Geometry(windows.back); }));

  // A link button hands its address to the desktop's handler.
  ClickOn(windows, kHomeButton);
  ASSERT_TRUE(WaitUntil([&] { return !OpenedUrl().empty(); }, 10s));
  EXPECT_EQ(OpenedUrl(), site.Origin() + "/wg/");

  ClickOn(windows, kCloseButton);
  EXPECT_EQ(launcher_->WaitForExit(15s), 0);
}

TEST_F(LauncherE2eTest, AFailedFirstLoadShowsTheErrorUntilTheSiteComesUp) {
  const int port = UnusedLocalPort();
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  Configure(origin);
  Start({}, {"WGQB_DEBUG=browser,update"});

  LauncherWindows windows = WaitForLauncherWindows();
  ASSERT_NE(windows.login, 0u);
  ASSERT_TRUE(WaitUntil([&] { return YellowPixelsInBrowserArea(windows) > 100; }, 20s))
      << "no status text";
  // Two retries go by without the site: the text stays, and no page shows.
  std::this_thread::sleep_for(11s);
  SaveScreenshot("launcher-network-error");
  EXPECT_GT(YellowPixelsInBrowserArea(windows), 100);
  EXPECT_FALSE(PageShown(windows));

  DemoSiteProcess site(folder_ / "site", {"--port", std::to_string(port)});
  ASSERT_TRUE(site.Running());
  ASSERT_EQ(site.Origin(), origin);
  ASSERT_TRUE(WaitUntil([&] { return PageShown(windows); }, 20s))
      << "the retry did not bring the page";
  EXPECT_NE(site.Log().find("GET /wg/launcher/&version=1000 200"), std::string::npos);
  EXPECT_EQ(YellowPixelsInBrowserArea(windows), 0);

  ClickOn(windows, kCloseButton);
  EXPECT_EQ(launcher_->WaitForExit(15s), 0);
  // The failures the player sees no trace of but the retry are in the log they can send.
  const std::string log = LauncherLog();
  EXPECT_NE(log.find(" browser: load of " + origin + "/wg/launcher/&version=1000 failed: "),
            std::string::npos)
      << log;
  EXPECT_NE(
      log.find(" update: version check of " + origin + "/tolu9/tolu9wgqb/oversea/app.ini failed"),
      std::string::npos)
      << log;
}

TEST_F(LauncherE2eTest, APlayerLogsInPicksAServerAndComesBack) {
  DemoSiteProcess site(folder_ / "site");
  ASSERT_TRUE(site.Running());
  Configure(site.Origin());
  Start();
  LauncherWindows windows = WaitForLauncherWindows();
  ASSERT_NE(windows.login, 0u);
  ASSERT_TRUE(WaitUntil([&] { return PageShown(windows); }, 30s));
  std::this_thread::sleep_for(500ms);

  ClickOn(windows, kAccountField);
  std::this_thread::sleep_for(300ms);
  input::Xdotool({"type", "--delay", "30", "captain"});
  ClickOn(windows, kPasswordField);
  std::this_thread::sleep_for(300ms);
  input::Xdotool({"type", "--delay", "30", "secret"});
  std::this_thread::sleep_for(200ms);
  SaveScreenshot("launcher-login-typed");
  input::PressKey("Return");
  ASSERT_TRUE(WaitUntil(
      [&] { return site.Log().find("GET /wg/launcher/ 200 session") != std::string::npos; }, 15s))
      << site.Log();
  std::this_thread::sleep_for(1500ms);
  SaveScreenshot("launcher-server-list");

  ClickOn(windows, kSecondServer);
  std::optional<XWindowId> game;
  ASSERT_TRUE(WaitUntil([&] { return (game = FindGameWindow()).has_value(); }, 30s))
      << "no game window";
  EXPECT_TRUE(WaitUntil([&] { return !Screen().IsMapped(windows.login); }));
  EXPECT_TRUE(WaitUntil([&] { return !Screen().IsMapped(windows.back); }));
  EXPECT_TRUE(WaitUntil(
      [&] {
        return site.Log().find("GET /play_games/launcher/server/wg/?sid=2 200 session") !=
               std::string::npos;
      },
      15s))
      << "the game page";
  std::this_thread::sleep_for(1s);
  SaveScreenshot("launcher-game");

  // The game window's close button hands the player back to the launcher.
  ScreenRect area = Screen().Geometry(*game);
  input::Click(area.x + area.width - Device(19), area.y + Device(14));
  EXPECT_TRUE(WaitUntil([&] { return FindLauncherWindows().has_value(); }, 15s));
  EXPECT_TRUE(WaitUntil([&] { return !FindGameWindow().has_value(); }, 15s));

  windows = WaitForLauncherWindows();
  EXPECT_TRUE(WaitUntil([&] { return PageShown(windows); }, 10s))
      << "the login window is not over the artwork again";
  SaveScreenshot("launcher-back-from-game");

  // The way back hides the login window and shows it again at once, which once in a few games
  // raced the window manager and left it hidden: a few more games, each back to the login page.
  for (int round = 2; round <= 6; ++round) {
    ClickOn(windows, kSecondServer);
    ASSERT_TRUE(WaitUntil([&] { return (game = FindGameWindow()).has_value(); }, 30s))
        << "no game window in game " << round;
    // A press that comes while the window is still being laid out is lost, as it would be for a
    // player: wait, as a player does, for the game to have come up.
    ASSERT_TRUE(WaitUntil([&] { return Occurrences(site.Log(), kGamePageRan) == round; }, 15s))
        << "the game page did not run in game " << round;
    ASSERT_TRUE(WaitUntil([&] { return !Screen().IsMapped(windows.login); }));
    area = Screen().Geometry(*game);
    input::Click(area.x + area.width - Device(19), area.y + Device(14));
    if (!WaitUntil([&] { return !FindGameWindow().has_value(); }, 5s)) {
      // Only in whole CI runs, a press on the close button of a later game has gone unanswered:
      // the screen is kept for a look, and the player presses again.
      SaveScreenshot("launcher-close-unanswered-game-" + std::to_string(round));
      std::fprintf(stderr, "game %d: the close button did not answer the first press\n", round);
      area = Screen().Geometry(*game);
      input::Click(area.x + area.width - Device(19), area.y + Device(14));
    }
    ASSERT_TRUE(WaitUntil([&] { return !FindGameWindow().has_value(); }, 15s))
        << "the game window did not close in game " << round;
    windows = WaitForLauncherWindows();
    ASSERT_TRUE(WaitUntil([&] { return PageShown(windows); }, 10s))
        << "the login window is not over the artwork after game " << round;
  }
  ClickOn(windows, kCloseButton);
  EXPECT_EQ(launcher_->WaitForExit(15s), 0);
}

TEST_F(LauncherE2eTest, MinimiseTakesBothWindowsDownAndTheTaskbarBringsThemBack) {
  DemoSiteProcess site(folder_ / "site");
  ASSERT_TRUE(site.Running());
  Configure(site.Origin());
  Start();
  LauncherWindows windows = WaitForLauncherWindows();
  ASSERT_NE(windows.login, 0u);
  ASSERT_TRUE(WaitUntil([&] { return PageShown(windows); }, 30s));

  ClickOn(windows, kMinimiseButton);
  auto down = [&](XWindowId window) {
    return !Screen().IsMapped(window) || Screen().HasState(window, "_NET_WM_STATE_HIDDEN");
  };
  EXPECT_TRUE(WaitUntil([&] { return down(windows.back); }, 10s)) << "the back window";
  EXPECT_TRUE(WaitUntil([&] { return down(windows.login); }, 10s)) << "the login window";

  // What a press on the taskbar button does: activate the back window.
  input::Xdotool({"windowactivate", std::to_string(windows.back)});
  EXPECT_TRUE(WaitUntil([&] { return FindLauncherWindows().has_value(); }, 10s));
  EXPECT_TRUE(WaitUntil([&] { return !down(windows.login); }, 10s));
  EXPECT_TRUE(WaitUntil([&] { return PageShown(windows); }, 10s));
  SaveScreenshot("launcher-restored");

  ClickOn(windows, kCloseButton);
  EXPECT_EQ(launcher_->WaitForExit(15s), 0);
}

TEST_F(LauncherE2eTest, AStartWithTheSessionWaitsInTheTrayUntilThePlayerOpensIt) {
  DemoSiteProcess site(folder_ / "site");
  ASSERT_TRUE(site.Running());
  Configure(site.Origin());
  Start({"/autorun"});

  // The launcher's icon in the tray: a small window of its class in the bottom panel.
  const ScreenRect screen = Screen().ScreenSize();
  std::optional<XWindowId> icon;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (XWindowId window : WindowsOfClass("wgqb")) {
          ScreenRect area = Screen().Geometry(window);
          if (Screen().IsMapped(window) && area.width > 0 && area.width <= 32 &&
              area.y >= screen.height - 32) {
            icon = window;
            return true;
          }
        }
        return false;
      },
      30s))
      << "no icon in the tray";
  ASSERT_TRUE(
      WaitUntil([&] { return site.Log().find("GET /wg/launcher/") != std::string::npos; }, 30s));
  std::this_thread::sleep_for(1s);
  SaveScreenshot("launcher-in-tray");
  for (XWindowId window : Screen().FindWindows(kTitle)) {
    EXPECT_FALSE(Screen().IsMapped(window)) << "a launcher window is on screen";
  }

  ScreenRect area = Screen().Geometry(*icon);
  input::Click(area.x + area.width / 2, area.y + area.height / 2);
  LauncherWindows windows = WaitForLauncherWindows();
  ASSERT_NE(windows.login, 0u);
  EXPECT_EQ(Screen().Geometry(windows.back), Screen().Geometry(windows.login));
  EXPECT_TRUE(WaitUntil([&] { return PageShown(windows); }, 20s));

  ClickOn(windows, kCloseButton);
  EXPECT_EQ(launcher_->WaitForExit(15s), 0);
}

}  // namespace
