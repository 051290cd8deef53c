#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Display = struct _XDisplay;

namespace wgqb::testsupport {

using XWindowId = unsigned long;

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// What is on the screen, as the user sees it (the compositor's output when one runs).
class Screenshot {
 public:
  Screenshot(int width, int height, std::vector<std::uint32_t> pixels);
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb Pixel(int x, int y) const;
  bool SavePng(const std::string& path) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;  // 0x00RRGGBB, row by row
};

// Reads windows and pixels of the display stack over a connection of its own.
class ScreenProbe {
 public:
  explicit ScreenProbe(const std::string& displayName);
  ~ScreenProbe();
  ScreenProbe(const ScreenProbe&) = delete;
  ScreenProbe& operator=(const ScreenProbe&) = delete;

  Screenshot Capture() const;
  // One pixel of the screen, read alone: a look at a few pixels costs the display server a few
  // small requests, where a screenshot costs it a copy of the whole screen.
  Rgb PixelAt(int x, int y) const;
  // The window's own content, where the screen cannot be read: XWayland has no root image,
  // only the windows' contents that the Wayland compositor shows.
  Screenshot CaptureWindow(XWindowId window) const;
  ScreenRect ScreenSize() const;
  ScreenRect WorkArea() const;
  // Windows whose _NET_WM_NAME (or WM_NAME) is exactly title, mapped ones first.
  std::vector<XWindowId> FindWindows(const std::string& title) const;
  std::optional<XWindowId> FindWindow(const std::string& title) const;
  // The windows the window manager manages (_NET_CLIENT_LIST) whose title is exactly title: a
  // request for each of them, where FindWindows asks about every window at any depth.
  std::vector<XWindowId> FindClientWindows(const std::string& title) const;
  // Mapped windows whose _NET_WM_WINDOW_TYPE includes typeName, e.g.
  // "_NET_WM_WINDOW_TYPE_POPUP_MENU".
  std::vector<XWindowId> MappedWindowsOfType(const std::string& typeName) const;
  // Mapped windows that carry property, whatever its type, e.g. "_XEMBED_INFO" on the icons
  // embedded in the tray.
  std::vector<XWindowId> MappedWindowsWithProperty(const std::string& property) const;
  // Every window under the root, at any depth.
  std::size_t WindowCount() const;
  // Position on the root window and size, without the window manager's frame.
  ScreenRect Geometry(XWindowId window) const;
  bool IsMapped(XWindowId window) const;
  std::vector<std::string> AtomList(XWindowId window, const std::string& property) const;
  bool HasState(XWindowId window, const std::string& stateName) const;
  // The width of the first picture of the window's icon for the taskbar and
  // switchers (_NET_WM_ICON); 0 without one.
  int IconWidth(XWindowId window) const;
  std::optional<XWindowId> ActiveWindow() const;
  std::optional<XWindowId> TransientFor(XWindowId window) const;
  // Window with the selection, e.g. "_NET_WM_CM_S0" (compositor) or "_NET_SYSTEM_TRAY_S0".
  bool SelectionOwned(const std::string& selection) const;
  bool WindowManagerRunning() const;
  // Maps a small probe window and tells whether the window manager framed it
  // within timeout. openbox announces itself before it manages windows: a
  // window mapped in between stays unmanaged for good.
  bool WindowManagerFramesNewWindow(std::chrono::milliseconds timeout) const;

 private:
  // The windows under the root, at any depth, that keep holds for.
  std::vector<XWindowId> WindowsWhere(const std::function<bool(XWindowId)>& keep) const;

  struct Closer {
    void operator()(Display* display) const;
  };
  std::unique_ptr<Display, Closer> display_;
};

}  // namespace wgqb::testsupport
