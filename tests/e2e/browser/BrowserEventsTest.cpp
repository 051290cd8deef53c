/*
 * Drives the real web engine with pages of the in-test server and checks which events reach the
 * recording client. A test opens a view with Show, brings it to a page with Load and acts in it
 * through Eval; Until then runs the GUI loop until the client or the server has recorded what is
 * expected. Where something must not happen, Settle runs the loop for a while before the check.
 * Views share one session, so cookies and the number of popup windows outlast a single view.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/gtk/BrowserSession.h"
#include "tests/e2e/browser/BrowserEngineFixture.h"
#include "tests/support/LocalPort.h"

namespace wgqb::browsertest {
namespace {

// The tests click these links by their ids; the frame loads by itself together with the page.
constexpr char kLinksPage[] = R"(<html><head><title>links</title></head><body>
<a id="next" href="/next.html?x=1">next</a>
<a id="cancelled" href="/cancelled.html">cancelled</a>
<a id="popup" target="_blank" href="/popup.html">popup</a>
<iframe id="frame" src="/inner.html"></iframe>
</body></html>)";

// Its title doubles as the caption by which a popup window is found on screen.
constexpr char kPlainPage[] = "<html><head><title>plain</title></head><body>plain</body></html>";

// Each dialog holds the script until it is answered, so the last line runs only after all three.
// The title then carries the answers back to the test.
constexpr char kDialogsPage[] = R"(<html><head><title>dialogs</title></head><body><script>
alert('hello');
var confirmed = confirm('sure?');
var answer = prompt('name?', 'x');
document.title = 'confirm=' + confirmed + ' prompt=' + answer;
</script></body></html>)";

// The timers keep the three titles apart, so that each is a change of its own.
constexpr char kTitlesPage[] = R"(<html><head><title>first</title></head><body><script>
setTimeout(function () { document.title = 'second'; }, 100);
setTimeout(function () { document.title = 'third'; }, 300);
</script></body></html>)";

class BrowserEventsTest : public BrowserEngineTest {
 protected:
  void SetUp() override {
    Server().SetPage("/links.html", kLinksPage);
    for (const char* path : {"/next.html", "/inner.html", "/popup.html", "/cancelled.html",
                             "/plain.html", "/other.html"}) {
      Server().SetPage(path, kPlainPage);
    }
    Server().SetPage("/dialogs.html", kDialogsPage);
    Server().SetPage("/titles.html", kTitlesPage);
    // Forgets earlier requests; otherwise a check that a page was not requested could fail because
    // of another test.
    Server().ClearRequests();
  }
};

TEST_F(BrowserEventsTest, NavigationsOfThePageAndItsFramesAreReportedBeforeTheyHappen) {
  auto view = Show();
  Load(*view, Server().Url("/links.html"));
  EXPECT_TRUE(view->client.SawBeforeNavigate(Server().Url("/links.html")));
  // The frame's navigation is reported to the same client as the page's, but may come later than
  // the end of Load.
  ASSERT_TRUE(Until([&] { return view->client.SawBeforeNavigate(Server().Url("/inner.html")); }));

  // Drops the completion of links.html, so that front() is the one the click causes.
  view->client.Completed.clear();
  Eval(*view, "document.getElementById('next').click()");
  ASSERT_TRUE(Until([&] { return !view->client.Completed.empty(); }));
  EXPECT_TRUE(view->client.SawBeforeNavigate(Server().Url("/next.html?x=1")));
  EXPECT_EQ(view->client.Completed.front(), Server().Url("/next.html?x=1"));
  EXPECT_TRUE(Server().Saw("/next.html?x=1"));
}

TEST_F(BrowserEventsTest, ACancelledNavigationNeverReachesTheServer) {
  auto view = Show();
  // Only addresses that contain "cancelled" are refused, so links.html itself still loads.
  view->client.CancelNavigation = [](const std::string& url) {
    return url.find("cancelled") != std::string::npos;
  };
  Load(*view, Server().Url("/links.html"));
  Eval(*view, "document.getElementById('cancelled').click()");
  ASSERT_TRUE(
      Until([&] { return view->client.SawBeforeNavigate(Server().Url("/cancelled.html")); }));
  // The client is asked before any request is sent. Without this time, a request that went out
  // after all might not have arrived when the server is checked.
  Settle();
  EXPECT_FALSE(Server().Saw("/cancelled.html"));
  // Cancelling is no failure: no error is reported and the view stays at the page it showed.
  EXPECT_TRUE(view->client.Errors.empty());
  EXPECT_EQ(view->peer->LocationURL(), Server().Url("/links.html"));
}

TEST_F(BrowserEventsTest, ANewWindowNotCancelledOpensAWindowOfItsOwnInTheSession) {
  auto view = Show();
  Load(*view, Server().Url("/links.html"));
  // The count covers the whole session and may include windows of earlier tests, so only the
  // difference matters.
  std::size_t before = TGtkBrowserSession::Instance().PopupWindowCount();
  Eval(*view, "document.getElementById('popup').click()");
  ASSERT_TRUE(Until([&] { return Server().Saw("/popup.html"); }));
  ASSERT_EQ(view->client.NewWindows.size(), 1u);
  EXPECT_EQ(view->client.NewWindows.front().Url, Server().Url("/popup.html"));
  // Context is the address of the page that asked for the window.
  EXPECT_EQ(view->client.NewWindows.front().Context, Server().Url("/links.html"));
  // The new window's own navigation is reported to the client of the view that opened it.
  EXPECT_TRUE(view->client.SawBeforeNavigate(Server().Url("/popup.html")));
  EXPECT_EQ(TGtkBrowserSession::Instance().PopupWindowCount(), before + 1);
  EXPECT_TRUE(Until([&] { return Stack().Screen().FindWindow("plain").has_value(); }));

  // A second window, closed by the script that opened it, must drop out of the count again, while
  // the first one stays: before + 1. The closing 1 gives the script a plain result.
  Eval(*view, "window.open('/popup.html?closing=1').close(); 1");
  EXPECT_TRUE(
      Until([&] { return TGtkBrowserSession::Instance().PopupWindowCount() == before + 1; }));
}

TEST_F(BrowserEventsTest, ACancelledNewWindowOpensNothingAndRequestsNothing) {
  auto view = Show();
  view->client.CancelNewWindow = true;
  Load(*view, Server().Url("/links.html"));
  std::size_t before = TGtkBrowserSession::Instance().PopupWindowCount();
  // Tries both ways to a new window, a script call and a link with a target. String() turns
  // whatever open returns into text for Eval.
  Eval(*view, "String(window.open('/popup.html?script=1'))");
  Eval(*view, "document.getElementById('popup').click()");
  ASSERT_TRUE(Until([&] { return view->client.NewWindows.size() == 2; }));
  Settle();
  // The script ran first, so its request is the first one recorded.
  EXPECT_EQ(view->client.NewWindows[0].Url, Server().Url("/popup.html?script=1"));
  EXPECT_FALSE(Server().Saw("/popup.html?script=1"));
  EXPECT_FALSE(Server().Saw("/popup.html"));
  EXPECT_EQ(TGtkBrowserSession::Instance().PopupWindowCount(), before);
}

TEST_F(BrowserEventsTest, DialogsAreAnsweredWithoutShowingAndAConfirmIsDeclined) {
  auto view = Show();
  Load(*view, Server().Url("/dialogs.html"));
  // This title proves that no dialog was left waiting: the confirm was declined, and the prompt
  // returned null although it offered 'x'.
  ASSERT_TRUE(Until([&] { return view->client.SawTitle("confirm=false prompt=null"); }));
  ASSERT_EQ(view->client.Messages.size(), 3u);
  EXPECT_EQ(view->client.Messages[0].Text, "hello");
  EXPECT_EQ(view->client.Messages[0].Type, MsgBox::Ok | MsgBox::IconWarning);
  EXPECT_EQ(view->client.Messages[1].Text, "sure?");
  // Only the buttons are compared here; the icon of a confirm is left open.
  EXPECT_EQ(view->client.Messages[1].Type & MsgBox::ButtonsMask, MsgBox::OkCancel);
  // The caption is the page's host without scheme or port.
  EXPECT_EQ(view->client.Messages[0].Caption, "127.0.0.1");
}

TEST_F(BrowserEventsTest, TitleChangesAreReported) {
  auto view = Show();
  Load(*view, Server().Url("/titles.html"));
  // The last title is awaited first; the earlier ones must have been recorded on the way, though
  // they are no longer shown.
  ASSERT_TRUE(Until([&] { return view->client.SawTitle("third"); }));
  EXPECT_TRUE(Until([&] { return view->client.SawTitle("first"); }));
  EXPECT_TRUE(Until([&] { return view->client.SawTitle("second"); }));
}

TEST_F(BrowserEventsTest, AnHttpErrorAndARefusedConnectionAreNavigationErrors) {
  auto view = Show();
  const std::string missing = Server().Url("/missing.html");
  // Nothing listens on this port, so the connection itself fails and there is no HTTP answer.
  const std::string refused =
      "http://127.0.0.1:" + std::to_string(testsupport::UnusedLocalPort()) + "/";
  // One status field serves both kinds of failure: the HTTP code when a server answered, a
  // NavigateStatus value when none did.
  struct Case {
    std::string url;
    std::int32_t status;
  };
  for (const Case& c : {Case{missing, 404}, Case{refused, NavigateStatus::CannotConnect}}) {
    SCOPED_TRACE(c.url);
    // Cleared in each round, so that front() belongs to this address and not to the one before.
    view->client.Errors.clear();
    view->peer->Navigate(c.url);
    ASSERT_TRUE(Until([&] { return !view->client.Errors.empty(); }));
    EXPECT_EQ(view->client.Errors.front().Url, c.url);
    EXPECT_EQ(view->client.Errors.front().Status, c.status);
    // Lets the failed load come to its end before the next one starts. Whether it does in time is
    // not checked.
    Until([&] { return !view->peer->Busy(); });
  }
}

TEST_F(BrowserEventsTest, NavigateTakesAnyTextAndStopAndRefreshWork) {
  auto view = Show();
  // Without a function set here no address is refused, so each text gets as far as the engine.
  view->client.CancelNavigation = nullptr;
  for (const char* text : {"", "about:blank", "client://loadgame|", "not a url", "http://",
                           "\x01\x02", "javascript:void(0)", "file:///nonexistent"}) {
    SCOPED_TRACE(text);
    view->peer->Navigate(text);
    // Stop comes before the GUI loop has run again, so it meets a navigation that has only just
    // been asked for; the same text is then given once more.
    view->peer->Stop();
    view->peer->Navigate(text);
    // The result is ignored, since what an odd text leads to is not the point. The loop only has
    // to get through them all and leave a view that still works.
    Until([&] { return !view->peer->Busy(); }, std::chrono::seconds(5));
  }
  // A known address after the odd ones shows that the view still navigates.
  view->peer->Navigate("about:blank");
  EXPECT_TRUE(Until([&] { return view->peer->LocationURL() == "about:blank"; }));

  // A late completion of the odd navigations above can end Load early; the
  // reload must start from the plain page, not cancel the way to it.
  Load(*view, Server().Url("/plain.html"));
  ASSERT_TRUE(Until(
      [&] { return view->peer->LocationURL().ends_with("/plain.html") && !view->peer->Busy(); }));
  // From here on a request or a completion can only come from the reload.
  Server().ClearRequests();
  view->client.Completed.clear();
  view->peer->Refresh();
  // Checked before the GUI loop runs again: the view must count as busy as soon as Refresh
  // returns.
  EXPECT_TRUE(view->peer->Busy());
  ASSERT_TRUE(Until([&] { return !view->client.Completed.empty() && !view->peer->Busy(); }));
  EXPECT_TRUE(Until([&] { return Server().Saw("/plain.html"); }));
}

class SharedSessionTest : public BrowserEngineTest {
 protected:
  // Earlier requests are not cleared, because these tests look at titles and cookies, not at what
  // the server saw.
  void SetUp() override {
    Server().SetPage("/plain.html", kPlainPage);
    Server().SetPage("/titles.html", kTitlesPage);
  }
};

TEST_F(SharedSessionTest, TwoViewsShareALoginCookieThatIsKeptInAFile) {
  // The views are made with different settings, login and game, and must still use the same
  // cookies.
  auto first = Show(LoginBrowserSettings());
  auto second = Show(GameBrowserSettings());
  Load(*first, Server().Url("/setcookie"));
  Load(*second, Server().Url("/showcookie"));
  // The page's title repeats the cookie the server received: "cookie:login=yes" in the second view
  // means that the first view's cookie was sent.
  EXPECT_TRUE(Until([&] { return second->client.SawTitle("cookie:login=yes"); }));

  // The engine may write its cookie file some time after the page has loaded, so the file is
  // opened and searched afresh in each round. A file that is not there yet reads as empty.
  EXPECT_TRUE(Until([&] {
    std::ifstream again(Stack().Root() / "webdata" / "cookies.sqlite", std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(again)), {});
    return content.find("login") != std::string::npos;
  }));
}

TEST_F(SharedSessionTest, ClearingRemovesTheCookieAndTellsWhenItIsDone) {
  auto view = Show();
  Load(*view, Server().Url("/setcookie"));
  Load(*view, Server().Url("/showcookie"));
  // Shows first that the cookie is there; without this the check at the end would prove nothing.
  ASSERT_TRUE(Until([&] { return view->client.SawTitle("cookie:login=yes"); }));

  // The callback writes to this variable by reference, so the test must not go on to its end
  // before the callback has run.
  bool cleared = false;
  Factory().ClearWebsiteData([&] { cleared = true; });
  EXPECT_FALSE(cleared) << "the engine clears in the background";
  bool finished = Until([&] { return cleared; });
  ASSERT_TRUE(finished);

  // Drops the title that still names the cookie, so that only the page loaded after the clearing
  // counts.
  view->client.Titles.clear();
  Load(*view, Server().Url("/showcookie"));
  // Nothing after the colon means that the browser sent no cookie.
  EXPECT_TRUE(Until([&] { return view->client.SawTitle("cookie:"); }));
}

TEST_F(SharedSessionTest, AViewCreatedAfterAnotherIsDestroyedStillWorks) {
  auto first = Show();
  Load(*first, Server().Url("/plain.html"));
  // Destroys the view together with its window; the session has to outlive it for the next views.
  first.reset();
  auto second = Show();
  Load(*second, Server().Url("/titles.html"));
  EXPECT_TRUE(Until([&] { return second->client.SawTitle("first"); }));
  // Opened while the second view still exists, so a new view works after a destroyed one and
  // beside a living one.
  auto third = Show();
  Load(*third, Server().Url("/plain.html"));
  EXPECT_TRUE(Until([&] { return third->client.SawTitle("plain"); }));
}

}  // namespace
}  // namespace wgqb::browsertest
