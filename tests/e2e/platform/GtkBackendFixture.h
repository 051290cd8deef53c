#pragma once

#include "tests/support/DisplayStack.h"

#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/gtk/GtkBackend.h"

// The real GTK backend on the display stack: each test gets a freshly
// installed backend and an application without forms.
class GtkBackendTest : public wgqb::testsupport::DisplayStackTest {
 protected:
  void SetUp() override {
    Application().InstallBackend(std::make_unique<TGtkBackend>());
    Application().Initialize();
    // As the launcher runs: the main form owns the taskbar button and the
    // other forms of the application.
    Application().SetMainFormOnTaskBar(true);
  }
  void TearDown() override {
    Application().Finalize();
    Settle(std::chrono::milliseconds(50));
  }

 public:
  // Runs what GTK and the application have pending: events, paints, messages.
  static void Pump() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    Application().ProcessMessages();
  }
  static bool WaitFor(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    return wgqb::testsupport::WaitUntil(done, timeout, Pump);
  }
  static void Settle(std::chrono::milliseconds time = std::chrono::milliseconds(300)) {
    wgqb::testsupport::WaitUntil([] { return false; }, time, Pump);
  }

  static wgqb::testsupport::ScreenProbe& Screen() { return Stack().Screen(); }
  static wgqb::testsupport::XWindowId XWindow(const TForm& form) {
    return static_cast<wgqb::testsupport::XWindowId>(form.Peer()->NativeId());
  }
  // Shows the form and waits until the window manager has mapped it.
  static void ShowAndWait(TForm& form) {
    form.Show();
    ASSERT_TRUE(WaitFor([&] { return XWindow(form) != 0 && Screen().IsMapped(XWindow(form)); }));
    Settle();
  }
  static wgqb::testsupport::ScreenRect Geometry(const TForm& form) {
    return Screen().Geometry(XWindow(form));
  }
  // Presses the left button at `from`, waits until the application has
  // handled the press, moves the pointer in steps to `to` and releases it.
  static void DragPointer(TPoint from, TPoint to, const std::function<bool()>& pressHandled);
  // Waits until the screen shows `expected` at (x, y), within a tolerance.
  static ::testing::AssertionResult PixelBecomes(int x, int y,
                                                 const wgqb::testsupport::Rgb& expected);
};

// A borderless form of one colour at a place of its own.
class TPlainForm : public TForm {
 public:
  TPlainForm(const std::string& caption, TRect bounds, TColor color) {
    SetBorderStyle(TFormBorderStyle::None);
    SetCaption(caption);
    SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    SetColor(color);
  }
};

// Colours of screenshot pixels, within a tolerance for rounding of blends.
::testing::AssertionResult ColourNear(const wgqb::testsupport::Rgb& actual,
                                      const wgqb::testsupport::Rgb& expected, int tolerance = 3);
