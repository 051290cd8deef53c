/*
 * Checks that browser settings take effect in the running engine. Text selection and scroll bars
 * are read back as computed styles, while the context menu and Ctrl+N are tried with real mouse
 * and key input on the display.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/gtk/BrowserSession.h"
#include "tests/e2e/browser/BrowserEngineFixture.h"
#include "tests/support/DisplayStackInput.h"

namespace wgqb::browsertest {
namespace {

// Wider and taller than the 800 by 600 window, so the page has something to scroll both ways.
constexpr char kTallPage[] = R"(<html><head><title>tall</title></head>
<body><p id="text">Some text</p><div style="height:3000px; width:3000px"></div></body></html>)";

class BrowserSettingsTest : public BrowserEngineTest {
 protected:
  void SetUp() override { Server().SetPage("/tall.html", kTallPage); }

  // The property is appended after a dot and so needs its script name, such as overflowY; the
  // selector stands in single quotes and must not contain any.
  static std::string Style(ShownView& view, const std::string& selector, const char* property) {
    return Eval(view, "getComputedStyle(document.querySelector('" + selector + "'))." + property);
  }
};

TEST_F(BrowserSettingsTest, EachProfileShowsItsSelectionAndScrollBars) {
  struct Case {
    const char* name;
    TBrowserSettings settings;
    const char* userSelect;
    const char* overflow;
  };
  const Case cases[] = {
      {"login", LoginBrowserSettings(), "none", "hidden"},
      {"game", GameBrowserSettings(), "text", "hidden"},
      {"plain", TBrowserSettings{}, "text", "visible"},
      {"announcement", AnnouncementBrowserSettings(), "none", "hidden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = Show(c.settings);
    Load(*view, Server().Url("/tall.html"));
    EXPECT_EQ(Style(*view, "#text", "webkitUserSelect"), c.userSelect);
    EXPECT_EQ(Style(*view, "html", "overflowY"), c.overflow);
  }
}

TEST_F(BrowserSettingsTest, NoContextMenuAndCtrlNOpensNothing) {
  auto view = Show(GameBrowserSettings());
  Load(*view, Server().Url("/tall.html"));
  gint x = 0;
  gint y = 0;
  // Input goes to screen positions, so the view's origin is needed to hit a point 20 pixels inside
  // it.
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(view->Web())), &x, &y);
  testsupport::input::Click(x + 20, y + 20, 3);
  Settle(std::chrono::milliseconds(600));
  EXPECT_TRUE(Stack().Screen().MappedWindowsOfType("_NET_WM_WINDOW_TYPE_POPUP_MENU").empty());

  std::size_t windows = TGtkBrowserSession::Instance().PopupWindowCount();
  // A left click first, so that the page has the keyboard focus when the keys arrive.
  testsupport::input::Click(x + 20, y + 20, 1);
  testsupport::input::PressKey("ctrl+n");
  Settle(std::chrono::milliseconds(600));
  EXPECT_TRUE(view->client.NewWindows.empty());
  EXPECT_EQ(TGtkBrowserSession::Instance().PopupWindowCount(), windows);
}

}  // namespace
}  // namespace wgqb::browsertest
