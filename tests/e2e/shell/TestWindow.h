#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/DisplayStackScreen.h"

using Display = struct _XDisplay;

// Real windows for the foreground tests, made with plain Xlib on a connection
// of the test's own, so the window manager treats them like any program's.
struct TestWindowRequest {
  wgqb::testsupport::ScreenRect Geometry;
  // _NET_WM_STATE atoms asked for before the window maps, such as
  // "_NET_WM_STATE_FULLSCREEN".
  std::vector<std::string> States;
  bool Decorated = true;
};

class TestWindow {
 public:
  TestWindow(Display* display, const TestWindowRequest& request);
  // A child window inside parent, at a position relative to it.
  TestWindow(Display* display, const TestWindow& parent, wgqb::testsupport::ScreenRect geometry);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  wgqb::testsupport::XWindowId Id() const { return window_; }
  void Focus() const;

 private:
  Display* display_;
  wgqb::testsupport::XWindowId window_;
};

// An X connection of the test's own; Xlib's macros stay out of the tests.
class TestDisplay {
 public:
  explicit TestDisplay(const std::string& name);
  ~TestDisplay();
  TestDisplay(const TestDisplay&) = delete;
  TestDisplay& operator=(const TestDisplay&) = delete;

  Display* Get() const { return display_; }

 private:
  Display* display_;
};

// Splits the screen into monitors (the first one primary) while it lives, as
// RandR monitors without outputs, the way "xrandr --setmonitor" does.
class TestMonitors {
 public:
  TestMonitors(Display* display, const std::vector<wgqb::testsupport::ScreenRect>& monitors);
  ~TestMonitors();
  TestMonitors(const TestMonitors&) = delete;
  TestMonitors& operator=(const TestMonitors&) = delete;

 private:
  Display* display_;
  std::vector<unsigned long> names_;
};

// Deletes the window manager's _NET_ACTIVE_WINDOW, as a desktop without an
// EWMH window manager would have none.
void ForgetActiveWindow(Display* display);
