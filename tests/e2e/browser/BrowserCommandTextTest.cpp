#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/gtk/BrowserSession.h"
#include "tests/e2e/browser/BrowserEngineFixture.h"
#include "tests/support/DisplayStackInput.h"

namespace wgqb::browsertest {
namespace {

// Every command ends in a word of its own, so a report tells which element caused it. The text is
// not a valid URL, because '|' may not stand in a host name; an engine that parsed and rewrote it
// could not hand it on unchanged. The form has a field so that an added "?q=1" would be noticed.
constexpr char kCommandsPage[] = R"(<html><head><title>commands</title></head><body>
<a id="link" href="client://loadgame|http://127.0.0.1/link">link</a>
<a id="blank" target="_blank" href="client://loadgame|http://127.0.0.1/blank">blank</a>
<form id="form" action="client://loadgame|http://127.0.0.1/form"><input name="q" value="1"></form>
<iframe id="frame" src="/frame.html"></iframe>
<p><a id="user" style="font-size:40px" href="client://loadgame|http://127.0.0.1/user">user</a></p>
</body></html>)";

// Served from the same origin as the main page, which lets a script there reach the inner link
// through contentDocument.
constexpr char kFramePage[] =
    R"(<html><body><a id="inner" href="client://loadgame|http://127.0.0.1/inner">in</a></body></html>)";

constexpr char kMarkupFramePage[] =
    R"(<html><body><iframe src="client://loadgame|http://127.0.0.1/markup"></iframe></body></html>)";

long Count(const std::vector<std::string>& texts, const std::string& text) {
  return std::count(texts.begin(), texts.end(), text);
}

class CommandTextTest : public BrowserEngineTest {
 protected:
  void SetUp() override {
    Server().SetPage("/commands.html", kCommandsPage);
    Server().SetPage("/frame.html", kFramePage);
    Server().SetPage("/markupframe.html", kMarkupFramePage);
    view_ = Show();
    Load(*view_, Server().Url("/commands.html"));
    // The frame is requested separately from the page. Waiting for it and settling before Clear
    // keeps the start-up navigations out of the records the tests count.
    ASSERT_TRUE(Until([&] { return Server().Saw("/frame.html"); }));
    Settle();
    view_->client.Clear();
  }

  // The command text reaches BeforeNavigate2 once, exactly as written, and
  // nothing else happens: no error, no window.
  void ExpectReportedOnce(const std::string& text) {
    ASSERT_TRUE(Until([&] { return view_->client.SawBeforeNavigate(text); }))
        << "not reported: " << text;
    // The first report has arrived by now; the pause gives a second one time to come, without
    // which the count of 1 would prove little.
    Settle();
    EXPECT_EQ(Count(view_->client.BeforeNavigate, text), 1) << text;
    EXPECT_TRUE(view_->client.Errors.empty());
    EXPECT_TRUE(view_->client.NewWindows.empty());
    // An unchanged location shows that the command did not take the page away.
    EXPECT_EQ(view_->peer->LocationURL(), Server().Url("/commands.html"));
  }

  std::unique_ptr<ShownView> view_;
};

struct ScriptCase {
  const char* name;
  const char* script;
  const char* text;
};

TEST_F(CommandTextTest, EveryFormOfThePageReachesBeforeNavigateWithTheExactText) {
  // The cases run in this order on one page without a reload, so the one that points the frame
  // elsewhere stands after the one that clicks inside it. The trailing 1 in some scripts makes
  // their result a plain number instead of an element or undefined.
  const ScriptCase cases[] = {
      {"link clicked by script", "document.getElementById('link').click()",
       "client://loadgame|http://127.0.0.1/link"},
      {"link inside a frame",
       "document.getElementById('frame').contentDocument.getElementById('inner').click()",
       "client://loadgame|http://127.0.0.1/inner"},
      {"target=_blank link", "document.getElementById('blank').click()",
       "client://loadgame|http://127.0.0.1/blank"},
      {"form", "document.getElementById('form').submit()",
       "client://loadgame|http://127.0.0.1/form"},
      {"window.open", "String(window.open('client://loadgame|http://127.0.0.1/open'))",
       "client://loadgame|http://127.0.0.1/open"},
      {"iframe created by script",
       "var f = document.createElement('iframe');"
       "f.src = 'client://loadgame|http://127.0.0.1/created'; document.body.appendChild(f); 1",
       "client://loadgame|http://127.0.0.1/created"},
      {"iframe src changed",
       "document.getElementById('frame').setAttribute('src', "
       "'client://loadgame|http://127.0.0.1/changed'); 1",
       "client://loadgame|http://127.0.0.1/changed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view_->client.Clear();
    Eval(*view_, c.script);
    ExpectReportedOnce(c.text);
  }
}

// Any script of the page can post to the reporting channel. What it posts
// reaches BeforeNavigate2 like any navigation, but the client opens a window
// for nothing but a web address: it would load it past the engine's rules.
TEST_F(CommandTextTest, APagePostingToTheChannelReachesBeforeNavigateAndOpensNoOtherScheme) {
  // Without a cancelling callback, the missing windows below cannot be put down to the client
  // having refused the navigation.
  view_->client.CancelNavigation = nullptr;
  // The session is a shared instance, so the count is compared with its earlier value and not with
  // zero.
  const std::size_t before = TGtkBrowserSession::Instance().PopupWindowCount();
  for (const char* text : {"file:///etc/hostname", "data:text/html,<title>data</title>",
                           "javascript:void(0)", "about:blank"}) {
    SCOPED_TRACE(text);
    view_->client.Clear();
    // The text is placed between single quotes in the script, so a case added to the list must not
    // contain one.
    Eval(*view_, std::string("window.webkit.messageHandlers.launcherNavigationText.postMessage("
                             "{kind: 'open', url: '") +
                     text + "'}); 1");
    ASSERT_TRUE(Until([&] { return view_->client.SawBeforeNavigate(text); }));
    Settle();
    EXPECT_TRUE(view_->client.NewWindows.empty());
    EXPECT_EQ(TGtkBrowserSession::Instance().PopupWindowCount(), before);
  }
}

TEST_F(CommandTextTest, AFrameWithTheCommandInItsMarkupReportsIt) {
  // This leaves /commands.html, so ExpectReportedOnce, which insists on that address, cannot be
  // used here and the count is checked directly.
  Load(*view_, Server().Url("/markupframe.html"));
  ASSERT_TRUE(Until([&] {
    return view_->client.SawBeforeNavigate("client://loadgame|http://127.0.0.1/markup");
  }));
  Settle();
  EXPECT_EQ(Count(view_->client.BeforeNavigate, "client://loadgame|http://127.0.0.1/markup"), 1);
}

TEST_F(CommandTextTest, AUserClickOnALinkReportsIt) {
  // The script returns the link's centre, relative to the page's visible area, as "x,y". The
  // window's origin on the screen is added for the real click: "40,300" with an origin of 100,50
  // is clicked at 140,350.
  std::string box =
      Eval(*view_,
           "var r = document.getElementById('user').getBoundingClientRect();"
           "Math.round(r.left + r.width / 2) + ',' + Math.round(r.top + r.height / 2)");
  int x = std::stoi(box.substr(0, box.find(',')));
  int y = std::stoi(box.substr(box.find(',') + 1));
  gint originX = 0;
  gint originY = 0;
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(view_->Web())), &originX, &originY);
  testsupport::input::Click(originX + x, originY + y);
  ExpectReportedOnce("client://loadgame|http://127.0.0.1/user");
}

TEST_F(CommandTextTest, AssigningItToLocationThrowsInThePageAndBreaksNothing) {
  // The value of the try statement is the result: 'no throw' if the assignment passes, otherwise
  // the name of the exception.
  EXPECT_EQ(Eval(*view_,
                 "try { location = 'client://loadgame|http://127.0.0.1/loc'; 'no throw' }"
                 " catch (e) { e.name }"),
            "SyntaxError");
  Settle();
  EXPECT_TRUE(view_->client.BeforeNavigate.empty());
  // A link clicked afterwards must still be reported, which shows that the exception left the page
  // and its reporting working.
  Eval(*view_, "document.getElementById('link').click()");
  ExpectReportedOnce("client://loadgame|http://127.0.0.1/link");
}

TEST_F(CommandTextTest, NotCancelledTheCommandFailsAsANavigationError) {
  // With the callback removed the navigation is allowed to go on, and it ends in an error because
  // the engine has no handler for the client scheme.
  view_->client.CancelNavigation = nullptr;
  Eval(*view_, "document.getElementById('link').click()");
  ASSERT_TRUE(Until([&] { return !view_->client.Errors.empty(); }));
  EXPECT_EQ(view_->client.Errors.front().Url, "client://loadgame|http://127.0.0.1/link");
  EXPECT_EQ(view_->client.Errors.front().Status, NavigateStatus::UnknownProtocol);
}

}  // namespace
}  // namespace wgqb::browsertest
