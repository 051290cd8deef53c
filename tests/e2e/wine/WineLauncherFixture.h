#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/wine/WineLauncherSession.h"
#include "tests/support/DisplayStack.h"

// wgqb.exe under Wine as a player meets it: on the display stack with a window manager, a
// compositor and a tray, against the demo platform site. Wine's browser control loads no
// document, so the login window keeps its status text over the artwork.
namespace winee2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using wgqb::testsupport::DisplayStackTest;
using wgqb::testsupport::Rgb;
using wgqb::testsupport::ScreenRect;
using wgqb::testsupport::Screenshot;
using wgqb::testsupport::WaitUntil;
using wgqb::testsupport::XWindowId;

inline constexpr char kTitle[] = "星樂霧港奇兵錄";

struct Spot {
  int x;
  int y;
};
// Places on the login window (window coordinates).
inline constexpr Spot kCloseButton{895, 152};
inline constexpr Spot kMinimiseButton{849, 152};
// Opaque artwork that the login window leaves see-through.
inline constexpr Spot kArtwork{200, 400};

// The loading text (twelve characters and dots) is about 265 pixels wide, the network-error text
// (sixteen characters) about 330.
inline constexpr int kLoadingTextWidth = 295;

struct LauncherWindows {
  XWindowId back = 0;
  XWindowId login = 0;
};

inline bool Near(Rgb a, Rgb b, int tolerance = 16) {
  return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance &&
         std::abs(a.blue - b.blue) < tolerance;
}

// The status text's yellow.
inline bool IsYellow(Rgb c) {
  return c.red > 230 && c.green > 230 && c.blue < 60;
}

// The launcher artwork's own pixels, premultiplied as cairo keeps them.
class ArtworkFile {
 public:
  ArtworkFile() {
    const fs::path file = WineLauncherSession::WindowsBuild() / "bin" / "Skin" / "loginback.png";
    surface_.reset(cairo_image_surface_create_from_png(file.c_str()));
    cairo_surface_flush(surface_.get());
  }
  std::uint8_t Alpha(int x, int y) const { return static_cast<std::uint8_t>(Argb(x, y) >> 24); }
  // The colour the pixel shows over background.
  Rgb Over(int x, int y, Rgb background) const {
    const std::uint32_t argb = Argb(x, y);
    const int rest = 255 - static_cast<int>(argb >> 24);
    auto blend = [rest](std::uint32_t premultiplied, std::uint8_t under) {
      return static_cast<std::uint8_t>((premultiplied & 0xFF) + (under * rest + 127) / 255);
    };
    return {blend(argb >> 16, background.red), blend(argb >> 8, background.green),
            blend(argb, background.blue)};
  }

 private:
  std::uint32_t Argb(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                               y * cairo_image_surface_get_stride(surface_.get());
    return reinterpret_cast<const std::uint32_t*>(row)[x];
  }
  struct Destroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  };
  std::unique_ptr<cairo_surface_t, Destroy> surface_;
};

class WineLauncherTest : public DisplayStackTest {
 public:
  static void SetUpTestSuite() {
    DisplayStackTest::SetUpTestSuite({.width = 1366, .height = 768});
    Stack().StartTray(kTrayWidth);
  }
  // Wine keeps the tray panel's size from the time an icon docks: the panel's real resize
  // reaches it merged into the window manager's synthetic notice, which it ignores for windows
  // of other programs, and then hands presses beyond the old size to the panel instead of the
  // icon. A panel of fixed width keeps that size right; one icon's width keeps its edge, which
  // openbox makes windows stop at, clear of the launcher's windows as they are dragged.
  static constexpr int kTrayWidth = 24;

 protected:
  void SetUp() override {
    folder_ = Stack().Root() / testing::UnitTest::GetInstance()->current_test_info()->name();
    session_ = std::make_unique<WineLauncherSession>(folder_);
  }
  void TearDown() override { session_.reset(); }

  wgqb::testsupport::ScreenProbe& Screen() { return Stack().Screen(); }

  // The back window and the login window it owns, both mapped.
  std::optional<LauncherWindows> FindLauncherWindows() {
    for (XWindowId window : session_->Windows()) {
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

  Rgb ScreenPixel(const LauncherWindows& windows, Spot spot) {
    const ScreenRect back = Screen().Geometry(windows.back);
    return Screen().Capture().Pixel(back.x + spot.x, back.y + spot.y);
  }
  int YellowPixelsInBrowserArea(const LauncherWindows& windows) {
    const ScreenRect login = Screen().Geometry(windows.login);
    const Screenshot shot = Screen().Capture();
    int count = 0;
    for (int y = 223; y < 511; y += 2) {
      for (int x = 403; x < 925; ++x) {
        count += IsYellow(shot.Pixel(login.x + x, login.y + y));
      }
    }
    return count;
  }
  // The width of the yellow status text in the browser area; 0 without it.
  int StatusTextWidth(const LauncherWindows& windows) {
    const ScreenRect login = Screen().Geometry(windows.login);
    const Screenshot shot = Screen().Capture();
    int left = 925;
    int right = 403;
    for (int y = 223; y < 511; ++y) {
      for (int x = 403; x < 925; ++x) {
        if (IsYellow(shot.Pixel(login.x + x, login.y + y))) {
          left = std::min(left, x);
          right = std::max(right, x + 1);
        }
      }
    }
    return std::max(0, right - left);
  }
  void SaveScreenshot(const std::string& name) {
    fs::create_directories(WGQB_SCREENSHOTS);
    Screen().Capture().SavePng((fs::path(WGQB_SCREENSHOTS) / (name + ".png")).string());
  }

  fs::path folder_;
  std::unique_ptr<WineLauncherSession> session_;
};

}  // namespace winee2e
