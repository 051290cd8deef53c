#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/cairo/Surface.h"
#include "tests/e2e/app/LauncherProcess.h"
#include "tests/e2e/windows/DemoSiteProcess.h"
#include "tests/support/DisplayStack.h"
#include "tests/support/DisplayStackInput.h"
#include "tests/support/LocalPort.h"

// The launcher as a player meets it: the built program on the display stack with a window
// manager, a compositor and a tray, the real web engine and the demo platform site. The program
// is built once for each GTK scale of the display: places and sizes below are the launcher's
// own (logical) pixels, the screen's device pixels are these times the scale.
namespace {

namespace fs = std::filesystem;
namespace input = wgqb::testsupport::input;
using namespace std::chrono_literals;
using wgqb::testsupport::DisplayStackTest;
using wgqb::testsupport::Rgb;
using wgqb::testsupport::ScreenRect;
using wgqb::testsupport::Screenshot;
using wgqb::testsupport::UnusedLocalPort;
using wgqb::testsupport::WaitUntil;
using wgqb::testsupport::XWindowId;

constexpr char kTitle[] = "星樂霧港奇兵錄";
constexpr int kScale = WGQB_DISPLAY_SCALE;

int Device(int logical) {
  return logical * kScale;
}

// Places on the login window (window coordinates): its controls and the demo site's login
// page inside the browser area.
struct Spot {
  int x;
  int y;
};
constexpr Spot kBrowserCorner{408, 232};
constexpr Spot kMinimiseButton{849, 152};
constexpr Spot kCloseButton{895, 152};
constexpr Spot kHomeButton{427, 188};
constexpr Spot kAccountField{769, 309};
constexpr Spot kPasswordField{769, 362};
constexpr Spot kSecondServer{663, 320};
// A place of the artwork that the login window leaves see-through.
constexpr Spot kArtwork{200, 400};
// The game's title in the artwork, also left see-through: sharp edges that a picture scaled up
// to the display's scale would blur.
struct Area {
  Spot topLeft;
  int width;
  int height;
};
constexpr Area kTitleLettering{{140, 190}, 180, 50};

struct LauncherWindows {
  XWindowId back = 0;
  XWindowId login = 0;
};

// What the demo game page reports once it has run its start-up script.
constexpr char kGamePageRan[] = "GET /demo/event?name=loaded&";

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The status text's yellow; the page's gold lettering is not as green.
bool IsYellow(Rgb c) {
  return c.red > 230 && c.green > 230 && c.blue < 60;
}

// The launcher artwork's own pixels at the display's scale (the picture at twice the resolution
// on a scaled display), for comparison with the screen, by device pixel.
class ArtworkFile {
 public:
  ArtworkFile() {
    const fs::path skin = fs::path(WGQB_PROGRAM).parent_path() / "Skin";
    const fs::path file = skin / (kScale == 1 ? "loginback.png" : "loginback@2x.png");
    surface_.reset(cairo_image_surface_create_from_png(file.c_str()));
    cairo_surface_flush(surface_.get());
  }
  Rgb Pixel(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                               y * cairo_image_surface_get_stride(surface_.get());
    std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
            static_cast<std::uint8_t>(argb)};
  }

 private:
  TSurfacePtr surface_;
};

bool Near(Rgb a, Rgb b) {
  return std::abs(a.red - b.red) < 16 && std::abs(a.green - b.green) < 16 &&
         std::abs(a.blue - b.blue) < 16;
}

class LauncherE2eTest : public DisplayStackTest {
 public:
  static void SetUpTestSuite() {
    DisplayStackTest::SetUpTestSuite(
        {.width = Device(1366), .height = Device(768), .scale = kScale});
    // The tray is ready only once the window manager manages windows.
    Stack().StartTray();
  }

 protected:
  void SetUp() override {
    folder_ = Stack().Root() / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder_);
    // A fresh web session: no player is logged in yet.
    fs::remove_all(LauncherDataFolder() / "WebSession");
    InstallUrlRecorder();
  }

  void Configure(const std::string& origin) {
    fs::create_directories(LauncherDataFolder());
    std::ofstream(LauncherDataFolder() / "lander.ini")
        << "[Common]\nSiteBase=" << origin << "\nDownloadBase=" << origin
        << "\nForumPageUrl=" << origin << "/forum/forumdisplay.php?fid=96\n";
  }

  // The desktop's handler for web addresses records what it was given.
  void InstallUrlRecorder() {
    record_ = folder_ / "opened-url";
    const fs::path recorder = folder_ / "url-recorder";
    std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record_.string()
                            << ".new'\nmv '" << record_.string() << ".new' '" << record_.string()
                            << "'\n";
    fs::permissions(recorder, fs::perms::owner_all);
    const fs::path applications = fs::path(std::getenv("XDG_DATA_HOME")) / "applications";
    fs::create_directories(applications);
    std::ofstream(applications / "wgqb-url-recorder.desktop")
        << "[Desktop Entry]\nType=Application\nName=URL recorder\nExec=" << recorder.string()
        << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
    const fs::path config = std::getenv("XDG_CONFIG_HOME");
    fs::create_directories(config);
    std::ofstream(config / "mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/http=wgqb-url-recorder.desktop\n"
           "x-scheme-handler/https=wgqb-url-recorder.desktop\n";
  }

  std::string OpenedUrl() const {
    std::ifstream in(record_);
    std::string line;
    std::getline(in, line);
    return line;
  }

  void Start(const std::vector<std::string>& arguments = {},
             const std::vector<std::string>& environment = {}) {
    launcher_ = std::make_unique<LauncherProcess>(WGQB_PROGRAM, arguments, folder_ / "wgqb.log",
                                                  environment);
  }

  // What the launcher wrote to standard output and error.
  std::string LauncherLog() const {
    std::ifstream in(folder_ / "wgqb.log");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  wgqb::testsupport::ScreenProbe& Screen() { return Stack().Screen(); }

  // The back window and the login window over it, both on screen.
  std::optional<LauncherWindows> FindLauncherWindows() {
    for (XWindowId window : Screen().FindWindows(kTitle)) {
      auto owner = Screen().TransientFor(window);
      if (owner && Screen().IsMapped(window) && Screen().IsMapped(*owner)) {
        return LauncherWindows{*owner, window};
      }
    }
    return std::nullopt;
  }
  LauncherWindows WaitForLauncherWindows() {
    std::optional<LauncherWindows> found;
    EXPECT_TRUE(WaitUntil([&] { return (found = FindLauncherWindows()).has_value(); }, 30s))
        << "no back window with a login window over it";
    return found.value_or(LauncherWindows{});
  }

  // A game window: mapped, owned by nobody, with the launcher's title.
  std::optional<XWindowId> FindGameWindow() {
    for (XWindowId window : Screen().FindWindows(kTitle)) {
      if (Screen().IsMapped(window) && !Screen().TransientFor(window) &&
          Screen().Geometry(window).width > Device(1024)) {
        return window;
      }
    }
    return std::nullopt;
  }

  Rgb PixelAt(const LauncherWindows& windows, Spot spot) {
    ScreenRect login = Screen().Geometry(windows.login);
    return Screen().Capture().Pixel(login.x + Device(spot.x), login.y + Device(spot.y));
  }
  // The demo site's launcher pages are deep blue at the browser's top-left corner, unlike the
  // artwork, the colour key and an engine that has not painted yet (white).
  bool PageShown(const LauncherWindows& windows) {
    Rgb c = PixelAt(windows, kBrowserCorner);
    return c.blue > 70 && c.red < 90 && c.green < 120;
  }
  int PixelsUnlike(const ArtworkFile& artwork, const LauncherWindows& windows, Area area) {
    ScreenRect login = Screen().Geometry(windows.login);
    Screenshot shot = Screen().Capture();
    int count = 0;
    for (int y = Device(area.topLeft.y); y < Device(area.topLeft.y + area.height); ++y) {
      for (int x = Device(area.topLeft.x); x < Device(area.topLeft.x + area.width); ++x) {
        count += Near(shot.Pixel(login.x + x, login.y + y), artwork.Pixel(x, y)) ? 0 : 1;
      }
    }
    return count;
  }
  int YellowPixelsInBrowserArea(const LauncherWindows& windows) {
    ScreenRect login = Screen().Geometry(windows.login);
    Screenshot shot = Screen().Capture();
    int count = 0;
    for (int y = 223; y < 511; y += 2) {
      for (int x = 403; x < 925; ++x) {
        count += IsYellow(shot.Pixel(login.x + Device(x), login.y + Device(y)));
      }
    }
    return count;
  }
  void ClickOn(const LauncherWindows& windows, Spot spot) {
    ScreenRect login = Screen().Geometry(windows.login);
    input::Click(login.x + Device(spot.x), login.y + Device(spot.y));
  }
  void SaveScreenshot(const std::string& name) {
    fs::create_directories(WGQB_SCREENSHOTS);
    Screen().Capture().SavePng((fs::path(WGQB_SCREENSHOTS) / (name + ".png")).string());
  }

  fs::path folder_;
  fs::path record_;
  std::unique_ptr<LauncherProcess> launcher_;
};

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
