/*
 * Acts on the launcher from outside, through screen pixels, window geometry and simulated mouse
 * and keyboard input. Page functions take the page's top-left corner in screen coordinates and add
 * fixed offsets to it, so they depend on the page's layout. The window searches look at the screen
 * once and do not wait, so a caller expecting a window to appear must call again.
 * UseFreshDataFolder changes this process's environment, which a launcher started afterwards
 * inherits.
 */
#include "tools/bench/PlayerSteps.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "tests/support/DisplayStackInput.h"

namespace player {

namespace fs = std::filesystem;
namespace input = wgqb::testsupport::input;
using wgqb::testsupport::Rgb;
using wgqb::testsupport::ScreenProbe;
using wgqb::testsupport::ScreenRect;
using wgqb::testsupport::XWindowId;

Artwork LoadArtwork(const fs::path& png) {
  GError* error = nullptr;
  std::unique_ptr<GdkPixbuf, decltype(&g_object_unref)> pixbuf(
      gdk_pixbuf_new_from_file(png.c_str(), &error), g_object_unref);
  if (!pixbuf) {
    throw std::runtime_error("cannot read " + png.string());
  }
  Artwork artwork;
  artwork.width = gdk_pixbuf_get_width(pixbuf.get());
  artwork.height = gdk_pixbuf_get_height(pixbuf.get());
  const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  const int channels = gdk_pixbuf_get_n_channels(pixbuf.get());
  const guchar* bytes = gdk_pixbuf_read_pixels(pixbuf.get());
  // Inside the frame: the picture is transparent around it.
  artwork.points = {{150, 300}, {150, 450}, {300, 150}, {650, 130}, {829, 560}};
  for (auto [x, y] : artwork.points) {
    // Rows lie stride bytes apart, which can exceed width * channels because of padding. The point
    // (829, 560) needs a picture of at least 830 x 561 pixels.
    const guchar* p = bytes + y * stride + x * channels;
    artwork.colours.push_back({p[0], p[1], p[2]});
  }
  return artwork;
}

void UseFreshDataFolder(const fs::path& folder, const std::string& siteOrigin) {
  const fs::path data = folder / "data";
  const fs::path landerFolder = data / fs::path(u8"星樂") / "wgqb";
  fs::create_directories(landerFolder);
  std::ofstream(landerFolder / "lander.ini")
      << "[Common]\nSiteBase=" << siteOrigin << "\nDownloadBase=" << siteOrigin
      << "\nForumPageUrl=" << siteOrigin << "/forum/forumdisplay.php?fid=96\n";
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
}

std::optional<ScreenRect> WindowOfSize(ScreenProbe& screen, const std::string& title, int width,
                                       int height) {
  for (auto window : screen.FindClientWindows(title)) {
    if (!screen.IsMapped(window)) {
      continue;
    }
    const ScreenRect rect = screen.Geometry(window);
    if (rect.width == width && rect.height == height) {
      return rect;
    }
  }
  return std::nullopt;
}

bool ShowsLoginPage(const ScreenProbe& screen, int pageX, int pageY) {
  // Samples 18 px above the bottom of a 288 px high page. A dark blue such as 1d3562 passes, as
  // 0x62 exceeds 0x1d + 8; a grey fails because its blue equals its red.
  const Rgb pixel = screen.PixelAt(pageX + 20, pageY + 270);
  return pixel.red < 0x30 && pixel.green < 0x40 && pixel.blue >= 0x18 && pixel.blue > pixel.red + 8;
}

void TypeLogin(int pageX, int pageY) {
  input::Click(pageX + 370, pageY + 85);
  input::Xdotool({"type", "--delay", "20", "captain"});
  // Moves the focus from the account field to the password field; Return then submits the form.
  input::PressKey("Tab");
  input::Xdotool({"type", "--delay", "20", "secret"});
  input::PressKey("Return");
}

void ClickServerOne(int pageX, int pageY) {
  input::Click(pageX + 80, pageY + 100);
}

std::optional<XWindowId> GameWindow(ScreenProbe& screen) {
  for (XWindowId window : screen.FindWindows(kLauncherTitle)) {
    if (screen.IsMapped(window) && screen.Geometry(window) == screen.WorkArea()) {
      return window;
    }
  }
  return std::nullopt;
}

// The button keeps its distance from the window's right edge: 92 px to its right side, 29 x 24
// px, 2 px below the top.
void PressBossKey(const ScreenRect& game) {
  // Aims at the button's middle: 92 + 14 = 106 px left of the right edge and 2 + 12 = 14 px down.
  input::Click(game.x + game.width - (92 + 29 / 2), game.y + 2 + 24 / 2);
}

}  // namespace player
