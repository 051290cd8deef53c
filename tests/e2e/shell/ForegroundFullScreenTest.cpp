/*
 * Checks the verdict of IsForegroundFullScreen against real X windows under a running window
 * manager. The tests share the display stack and one Xlib connection of their own, both set up
 * once for the suite. A case maps a TestWindow, waits until the window manager has made it active
 * at the expected geometry, and then asks for the verdict. That wait comes first because mapping
 * and placement happen asynchronously, so an earlier answer could describe the previous foreground
 * window. Some tests then delete the active-window property to reach the answer given without it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/uPublicUnit.h"
#include "tests/e2e/shell/TestWindow.h"
#include "tests/support/DisplayStack.h"

namespace {

using wgqb::testsupport::DisplayStackTest;
using wgqb::testsupport::ScreenRect;
using wgqb::testsupport::WaitUntil;
using wgqb::testsupport::XWindowId;

class ForegroundFullScreenTest : public DisplayStackTest {
 public:
  static void SetUpTestSuite() {
    // The base set-up has to run first: the connection needs the display name of the stack that it
    // starts.
    DisplayStackTest::SetUpTestSuite();
    display_ = std::make_unique<TestDisplay>(Stack().DisplayName());
    WaitForWindowManagerToManageWindows();
  }
  static void TearDownTestSuite() { display_.reset(); }

 protected:
  static Display* Connection() { return display_->Get(); }
  static ScreenRect Screen() { return Stack().Screen().ScreenSize(); }
  static ScreenRect Geometry(XWindowId window) { return Stack().Screen().Geometry(window); }

  // Waits until the window manager has made window the active one and placed
  // it as settled says.
  static bool WaitForeground(XWindowId window,
                             const std::function<bool(const ScreenRect&)>& settled) {
    // An empty ActiveWindow compares unequal to window, so the wait goes on while nothing is
    // active. The geometry is read only once the window is the active one.
    return WaitUntil(
        [&] { return Stack().Screen().ActiveWindow() == window && settled(Geometry(window)); });
  }

 private:
  // A window that maps while openbox is still starting can stay unmanaged for
  // good; the first window it makes active shows that it has started.
  static void WaitForWindowManagerToManageWindows() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      // The probe is destroyed at the end of each round, so the next round maps a fresh window
      // that a window manager started in the meantime can pick up. Five rounds of one second bound
      // the wait.
      const TestWindow probe(Connection(), {{0, 0, 50, 50}, {}, true});
      if (WaitUntil([&] { return Stack().Screen().ActiveWindow() == probe.Id(); },
                    std::chrono::seconds(1))) {
        return;
      }
    }
  }

  static std::unique_ptr<TestDisplay> display_;
};

std::unique_ptr<TestDisplay> ForegroundFullScreenTest::display_;

TEST_F(ForegroundFullScreenTest, OnlyAClientAreaCoveringTheScreenCounts) {
  const ScreenRect screen = Screen();
  // Leaves one pixel free on every side: a screen of 800x600 gives {1, 1, 798, 598}.
  const ScreenRect inset{1, 1, screen.width - 2, screen.height - 2};
  struct Case {
    const char* description;
    TestWindowRequest request;
    std::function<bool(const ScreenRect&)> settled;
    bool fullScreen;
  };
  // The full-screen window asks for 400x300, so only its state can make it fill the screen, while
  // the undecorated one fills it by size with no state set. For the maximised window, a client
  // area that starts below y 0 shows that the title bar is in place.
  const Case cases[] = {
      {"full-screen window",
       {{100, 100, 400, 300}, {"_NET_WM_STATE_FULLSCREEN"}, true},
       [&](const ScreenRect& g) { return g == screen; },
       true},
      {"undecorated window of the screen's size",
       {screen, {}, false},
       [&](const ScreenRect& g) { return g == screen; },
       true},
      {"undecorated window inset by a pixel",
       {inset, {}, false},
       [&](const ScreenRect& g) { return g == inset; },
       false},
      {"maximised window with decorations",
       {{100, 100, 400, 300},
        {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"},
        true},
       [&](const ScreenRect& g) { return g.y > 0 && g.height > screen.height / 2; },
       false},
      {"smaller window",
       {{100, 100, 400, 300}, {}, true},
       [](const ScreenRect& g) { return g.width == 400; },
       false},
  };
  for (const auto& [description, request, settled, fullScreen] : cases) {
    SCOPED_TRACE(description);
    const TestWindow window(Connection(), request);
    // A window that did not settle ends the test here, since the verdict would then be about some
    // other situation.
    ASSERT_TRUE(WaitForeground(window.Id(), settled));

    EXPECT_EQ(IsForegroundFullScreen(), fullScreen);
  }
}

// The walk up the parents matters where the foreground is a child window: on a
// desktop without an EWMH window manager the input focus names it.
TEST_F(ForegroundFullScreenTest, SmallFocusedChildCountsByItsTopLevelWindow) {
  const ScreenRect screen = Screen();
  struct Case {
    const char* description;
    TestWindowRequest parent;
    std::function<bool(const ScreenRect&)> settled;
    bool fullScreen;
  };
  const Case cases[] = {
      {"child of a full-screen window",
       {{100, 100, 400, 300}, {"_NET_WM_STATE_FULLSCREEN"}, true},
       [&](const ScreenRect& g) { return g == screen; },
       true},
      {"child of a smaller window",
       {{100, 100, 400, 300}, {}, true},
       [](const ScreenRect& g) { return g.width == 400; },
       false},
  };
  for (const auto& [description, parentRequest, settled, fullScreen] : cases) {
    SCOPED_TRACE(description);
    const TestWindow parent(Connection(), parentRequest);
    ASSERT_TRUE(WaitForeground(parent.Id(), settled));
    // Declared after the parent, so it is destroyed first, while its own window still exists on
    // the server.
    const TestWindow child(Connection(), parent, {10, 10, 40, 40});
    // Window managers take over children of the root window only, so this child is viewable as
    // soon as it is mapped and can take the focus at once.
    child.Focus();
    EXPECT_EQ(IsForegroundFullScreen(), fullScreen) << "with the active window";

    ForgetActiveWindow(Connection());
    EXPECT_EQ(IsForegroundFullScreen(), fullScreen) << "with the input focus";
    // Had the property come back, the second verdict would have rested on the active window again
    // and not on the input focus.
    EXPECT_FALSE(Stack().Screen().ActiveWindow().has_value()) << "the window manager stepped in";
  }
}

// The comparison is with the primary monitor; a window that fills another
// monitor is no full-screen window.
TEST_F(ForegroundFullScreenTest, OnlyThePrimaryMonitorCounts) {
  const ScreenRect screen = Screen();
  const ScreenRect primary{0, 0, screen.width / 2, screen.height};
  // The subtraction gives the odd pixel to the second monitor: a width of 1367 splits into 683 and
  // 684, with no gap between them.
  const ScreenRect secondary{screen.width / 2, 0, screen.width - screen.width / 2, screen.height};
  const TestMonitors monitors(Connection(), {primary, secondary});
  struct Case {
    const char* description;
    ScreenRect geometry;
    bool fullScreen;
  };
  // The window over both monitors counts because it covers the primary one: covering is enough, an
  // exact match is not needed.
  const Case cases[] = {
      {"window filling the primary monitor", primary, true},
      {"window filling the secondary monitor", secondary, false},
      {"window filling both", screen, true},
  };
  for (const auto& [description, geometry, fullScreen] : cases) {
    SCOPED_TRACE(description);
    const TestWindow window(Connection(), {geometry, {}, false});
    ASSERT_TRUE(WaitForeground(window.Id(), [&](const ScreenRect& g) { return g == geometry; }));

    EXPECT_EQ(IsForegroundFullScreen(), fullScreen);
  }
}

// openbox may leave _NET_ACTIVE_WINDOW naming a window that is gone; asking
// about it fails, which must read as "not full-screen".
TEST_F(ForegroundFullScreenTest, NoForegroundWindowIsNotFullScreen) {
  {
    const TestWindow window(Connection(), {Screen(), {"_NET_WM_STATE_FULLSCREEN"}, true});
    // Any geometry will do here; the window just has to be the foreground before the block ends
    // and destroys it.
    ASSERT_TRUE(WaitForeground(window.Id(), [](const ScreenRect&) { return true; }));
  }
  EXPECT_FALSE(IsForegroundFullScreen()) << "after the foreground window closed";

  ForgetActiveWindow(Connection());
  EXPECT_FALSE(IsForegroundFullScreen()) << "without an active window";
}

}  // namespace
