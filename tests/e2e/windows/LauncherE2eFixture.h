#pragma once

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
  // The site's page at `target` (a path with a query: the launcher adds "&version=1000") in
  // place of the launcher page.
  void ConfigureLoginPage(const std::string& origin, const std::string& target) {
    Configure(origin);
    std::ofstream(LauncherDataFolder() / "lander.ini", std::ios::app)
        << "GameLoginUrl=" << origin << target << "\n";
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

}  // namespace
