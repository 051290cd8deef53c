#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Browser.h"
#include "platform/Form.h"
#include "tests/e2e/browser/GtkHostFixture.h"
#include "tests/e2e/browser/TestWebServer.h"

namespace wgqb::browsertest {
namespace {

// Every way a page talks to the client, one step after another.
constexpr char kEverythingPage[] = R"(<html><head><title>start</title></head>
<body style="margin:0; background:#00ff00">
<a id="link" href="client://loadgame|http://127.0.0.1/link">l</a>
<a id="blank" target="_blank" href="client://loadgame|http://127.0.0.1/blank">b</a>
<form id="form" action="client://loadgame|http://127.0.0.1/form"></form>
<iframe id="frame" src="/frame.html"></iframe>
<script>
var steps = [
  function () { alert('a'); },
  function () { document.title = 'confirm=' + confirm('c'); },
  function () { document.getElementById('link').click(); },
  function () { document.getElementById('blank').click(); },
  function () { document.getElementById('form').submit(); },
  function () { window.open('client://loadgame|http://127.0.0.1/open'); },
  function () { document.getElementById('frame').contentDocument.getElementById('inner').click(); },
  function () {
    var f = document.createElement('iframe');
    f.src = 'client://loadgame|http://127.0.0.1/created';
    document.body.appendChild(f);
  },
  function () { window.open('/popup.html?client_command=1'); },
  function () { window.open('/popup.html?plain=1'); },
  function () { document.title = 'done'; }
];
var i = 0;
function next() { if (i < steps.length) { steps[i++](); setTimeout(next, 150); } }
window.onload = function () { setTimeout(next, 100); };
</script></body></html>)";

// Comes from the same server as the outer page, so both share an origin and the outer script may
// reach through contentDocument to click this link.
constexpr char kFramePage[] =
    R"(<html><body><a id="inner" href="client://loadgame|http://127.0.0.1/inner">in</a></body></html>)";

constexpr char kPopupPage[] = "<html><head><title>popup</title></head><body>popup</body></html>";

// A game-page browser with the launcher's handlers on a borderless form.
class BrowserForm : public TForm {
 public:
  BrowserForm() {
    SetBorderStyle(TFormBorderStyle::None);
    SetBounds(50, 50, 800, 600);
    // Red against the pages' green, so that one pixel tells whether the form or the page shows at
    // a point.
    SetColor(clRed);
    browser = &Own<TEmbeddedWB>();
    browser->SetParent(this);
    browser->SetBounds(100, 100, 400, 300);
    browser->SetSettings(GameBrowserSettings());
    browser->OnBeforeNavigate2 = [this](TComponent*, const std::string& url, bool& cancel) {
      before.push_back(url);
      cancel = url.starts_with("client://loadgame|");
    };
    browser->OnNewWindow3 = [this](TComponent*, bool& cancel, const std::string&,
                                   const std::string& url) {
      newWindows.push_back(url);
      // Would refuse "/popup.html?client_command=1" and let "/popup.html?plain=1" open, had either
      // been reported.
      cancel = url.find("client_command") != std::string::npos;
    };
    browser->OnShowMessage = [this](TComponent*, THandle, const std::string& text,
                                    const std::string&, unsigned, int& result) {
      messages.push_back(text);
      // Cancel makes the page's confirm('c') return false, which the page then writes into its
      // title as "confirm=false".
      result = MsgBox::IdCancel;
      return HResult::Ok;
    };
    browser->OnTitleChange = [this](TComponent*, const std::string& text) {
      titles.push_back(text);
    };
  }

  // Searches all titles so far, because a later one replaces an earlier one: "confirm=false" is
  // long gone from the page when "done" arrives.
  bool SawTitle(const std::string& title) const {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
  }

  TEmbeddedWB* browser = nullptr;
  std::vector<std::string> before;
  std::vector<std::string> newWindows;
  std::vector<std::string> messages;
  std::vector<std::string> titles;
};

class EmbeddedBrowserFormTest : public GtkHostTest {
 protected:
  static TestWebServer& Server() {
    // Built on first use and kept until the process ends, so its port stays the same from test to
    // test.
    static TestWebServer server;
    return server;
  }
  void SetUp() override {
    GtkHostTest::SetUp();
    Server().SetPage("/everything.html", kEverythingPage);
    Server().SetPage("/frame.html", kFramePage);
    Server().SetPage("/popup.html", kPopupPage);
    // Without this, a request logged by an earlier test could satisfy a later Saw, such as the
    // wait for "/frame.html".
    Server().ClearRequests();
  }
};

// The page runs its eleven steps 150 ms apart, starting 100 ms after its load, so "done" comes no
// sooner than about 1.6 s and means that each earlier step has been started.
TEST_F(EmbeddedBrowserFormTest, APageUsingEveryCommandFormProducesExactlyTheEvents) {
  auto& form = Application().NewForm<BrowserForm>();
  form.Show();
  form.browser->Navigate(Server().Url("/everything.html"));
  ASSERT_TRUE(WaitFor([&] { return form.SawTitle("done"); }, std::chrono::seconds(20)));
  // Leaves time for late or repeated events, which the exact comparisons below would then catch.
  Settle(std::chrono::milliseconds(500));

  // In the order of the page's steps, each once. The target="_blank" link and window.open are
  // listed as well: their commands must arrive as navigations, not as new windows.
  const std::vector<std::string> commands{
      "client://loadgame|http://127.0.0.1/link",  "client://loadgame|http://127.0.0.1/blank",
      "client://loadgame|http://127.0.0.1/form",  "client://loadgame|http://127.0.0.1/open",
      "client://loadgame|http://127.0.0.1/inner", "client://loadgame|http://127.0.0.1/created"};
  std::vector<std::string> seenCommands;
  // The list can also hold http addresses, such as the page's own, which are no commands.
  std::copy_if(form.before.begin(), form.before.end(), std::back_inserter(seenCommands),
               [](const std::string& url) { return url.starts_with("client://"); });
  EXPECT_EQ(seenCommands, commands);
  EXPECT_EQ(form.messages, (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(form.SawTitle("confirm=false"));
  // No click or key press of the player asked for these windows.
  EXPECT_TRUE(form.newWindows.empty());
  // The empty list above shows only that nothing was reported; the server's log shows that the
  // popups were not fetched either.
  EXPECT_FALSE(Server().Saw("/popup.html?client_command=1"));
  EXPECT_FALSE(Server().Saw("/popup.html?plain=1"));
  // Cancelled commands must leave the page where it was.
  EXPECT_EQ(form.browser->LocationURL(), Server().Url("/everything.html"));
}

// The navigation asked for inside the handler reaches the view once the
// handler has returned, and the page ends there.
TEST_F(EmbeddedBrowserFormTest, ANavigateInsideBeforeNavigateLetsTheFirstGoOnAndEndsOnTheSecond) {
  Server().SetPage("/plain.html", kPopupPage);
  Server().SetPage("/other.html", kPopupPage);
  auto& form = Application().NewForm<BrowserForm>();
  form.Show();
  TEmbeddedWB& browser = *form.browser;
  const std::string second = Server().Url("/other.html");
  // Replaces the form's own handler, so the address is recorded by hand here and cancel is left as
  // it came.
  browser.OnBeforeNavigate2 = [&](TComponent*, const std::string& url, bool&) {
    form.before.push_back(url);
    // Only the first address asks for the second. Without the condition, the report for the second
    // page would ask for yet another navigation.
    if (url == Server().Url("/plain.html")) {
      browser.Navigate(second);
    }
  };
  browser.Navigate(Server().Url("/plain.html"));
  // The address alone does not tell whether the load has ended, so both are waited for.
  ASSERT_TRUE(WaitFor([&] { return browser.LocationURL() == second && !browser.Busy(); }));
  EXPECT_NE(std::find(form.before.begin(), form.before.end(), second), form.before.end());
}

TEST_F(EmbeddedBrowserFormTest, TheViewSitsAtTheControlsBoundsAndGoesWithItsForm) {
  auto& form = Application().NewForm<BrowserForm>();
  form.Show();
  form.browser->Navigate(Server().Url("/frame.html"));
  // Not being busy could also mean that the load has not begun; the logged request shows that it
  // did.
  ASSERT_TRUE(WaitFor([&] { return !form.browser->Busy() && Server().Saw("/frame.html"); }));
  form.browser->Navigate("about:blank");
  Server().SetPage("/green.html",
                   "<html><body style='margin:0; background:#00ff00'></body></html>");
  form.browser->Navigate(Server().Url("/green.html"));
  auto pixel = [&](int x, int y) { return Stack().Screen().Capture().Pixel(x, y); };
  const int originX = form.ClientOrigin().X;
  const int originY = form.ClientOrigin().Y;
  // The control covers 100 to 500 across and 100 to 400 down in the form, so (300, 250) is its
  // middle and (50, 50) lies on the bare form.
  ASSERT_TRUE(WaitFor([&] {
    return pixel(originX + 300, originY + 250) == testsupport::Rgb{0, 255, 0};
  })) << "the page shows inside the control's bounds";
  EXPECT_EQ(pixel(originX + 50, originY + 50), (testsupport::Rgb{255, 0, 0}));

  // At 400 by 300 the control now ends at (-100, -100), wholly outside the form, so its old middle
  // must turn red again.
  form.browser->SetBounds(-500, -400, 400, 300);
  ASSERT_TRUE(WaitFor([&] {
    return pixel(originX + 300, originY + 250) == testsupport::Rgb{255, 0, 0};
  })) << "out of sight";

  // The first form must not be used after this. A second form then has to load a page, which shows
  // that the end of one view does not stop the next from working.
  Application().FreeForm(form);
  Settle();
  auto& again = Application().NewForm<BrowserForm>();
  again.Show();
  again.browser->Navigate(Server().Url("/popup.html"));
  EXPECT_TRUE(WaitFor([&] { return again.SawTitle("popup"); }));
}

}  // namespace
}  // namespace wgqb::browsertest
