/*
 * Loads the demo site's pages in the browser engine, clicks their buttons by script and checks
 * which events reach the recording client. Two sources confirm a step: the client's record of
 * navigations, titles, messages and new windows, and the site's own log of requests. Tests log in
 * first, because the pages they use belong to a session. Records are usually cleared before a
 * click, so that an earlier event cannot satisfy the wait that follows it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/e2e/browser/BrowserEngineFixture.h"
#include "tests/e2e/windows/DemoSiteProcess.h"

// The demo site's pages in the real web engine: every request the launcher's windows must see
// reaches the browser's events as the launcher expects it.
namespace wgqb::browsertest {
namespace {

constexpr char kPlayMark[] = "/play_games/launcher/server/wg/";

class DemoSiteInEngineTest : public BrowserEngineTest {
 protected:
  void SetUp() override {
    BrowserEngineTest::SetUp();
    const auto folder =
        std::filesystem::path(testing::TempDir()) /
        ("demosite-engine-" +
         std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The folder name is the same in every run, so old content has to go before the site starts in
    // it.
    std::filesystem::remove_all(folder);
    site_ = std::make_unique<DemoSiteProcess>(folder);
    ASSERT_TRUE(site_->Running());
  }

  std::string Url(const std::string& path) const { return site_->Origin() + path; }

  bool SiteLogged(const std::string& line) const {
    // The added newline pins the end of the entry: "GET /wg/launcher/ 200" does not match an entry
    // that goes on with " session". This is how the tests tell a request outside a session from
    // one inside it.
    return site_->Log().find(line + "\n") != std::string::npos;
  }

  // Logs in through the login form of the launcher page, as a player does.
  void LogIn(ShownView& view) {
    Load(view, Url("/wg/launcher/&version=1000"));
    ASSERT_EQ(Eval(view, "String(!!document.getElementById('login'))"), "true");
    // Drops the completion of the login form's own load, so the wait below ends only on a page
    // completed after the click.
    view.client.Completed.clear();
    Eval(view,
         "document.getElementById('account').value = 'captain';"
         "document.getElementById('password').value = 'secret';"
         "document.getElementById('login').click(); 1");
    ASSERT_TRUE(Until([&] { return SiteLogged("GET /wg/launcher/ 200 session"); }));
    ASSERT_TRUE(Until([&] { return !view.client.Completed.empty() && !view.peer->Busy(); }));
    // The form has an input with this same id, but an input's textContent is empty, so the name
    // can come only from the page shown after login.
    ASSERT_EQ(Eval(view, "document.getElementById('account').textContent"), "captain");
  }

  std::unique_ptr<DemoSiteProcess> site_;
};

TEST_F(DemoSiteInEngineTest, ServerListLeadsToThePlayUrlAndTheExactLogoutUrl) {
  auto view = Show(LoginBrowserSettings());
  // Cancelling the play URL keeps the launcher page in place, so the next case and the logout
  // still find their buttons.
  view->client.CancelNavigation = [](const std::string& url) {
    return url.find(kPlayMark) != std::string::npos;
  };
  LogIn(*view);

  struct Case {
    const char* name;
    const char* script;
    std::string url;
  };
  const Case cases[] = {
      {"server link", "document.getElementById('server2').click(); 1",
       Url("/play_games/launcher/server/wg/?sid=2")},
      {"play URL in a frame", "document.getElementById('quick').click(); 1",
       Url("/play_games/launcher/server/wg/?sid=1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->client.Clear();
    Eval(*view, c.script);
    ASSERT_TRUE(Until([&] { return view->client.SawBeforeNavigate(c.url); }));
  }

  view->client.Clear();
  Eval(*view, "document.getElementById('logout').click(); 1");
  ASSERT_TRUE(Until(
      [&] { return view->client.SawBeforeNavigate(Url("/login/logout/?forward=/wg/launcher/")); }));
  // Only the page served after logout can write this entry: the first load had "&version=1000" in
  // its path, and the one after login ends in " session".
  ASSERT_TRUE(Until([&] { return SiteLogged("GET /wg/launcher/ 200"); }));
  ASSERT_TRUE(Until([&] { return !view->peer->Busy(); }));
  EXPECT_EQ(Eval(*view, "String(!!document.getElementById('login'))"), "true");
}

TEST_F(DemoSiteInEngineTest, GamePageSendsTheReloadCommandInEveryForm) {
  auto view = Show(GameBrowserSettings());
  LogIn(*view);
  Load(*view, Url("/play_games/launcher/server/wg/?sid=2"));
  ASSERT_TRUE(Until([&] { return view->client.SawTitle("霧港奇兵錄 - S2 潮汐灣"); }));

  const std::string command = "client://loadgame|" + Url("/play_games/launcher/server/wg/?sid=");
  struct Case {
    const char* button;
    std::string text;
  };
  const Case cases[] = {
      {"cmd-link", command + "2&via=link"},     {"cmd-blank", command + "2&via=blank"},
      {"cmd-open", command + "2&via=open"},     {"cmd-iframe", command + "2&via=iframe"},
      {"cmd-script", command + "2&via=script"}, {"cmd-switch", command + "3&via=switch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    view->client.Clear();
    Eval(*view, std::string("document.getElementById('") + c.button + "').click(); 1");
    ASSERT_TRUE(Until([&] { return view->client.SawBeforeNavigate(c.text); }));
    // Gives a second, unwanted event time to arrive; counting straight after the first would not
    // notice it.
    Settle();
    EXPECT_EQ(
        std::count(view->client.BeforeNavigate.begin(), view->client.BeforeNavigate.end(), c.text),
        1);
    // This holds for the blank and open forms too: the command has to arrive as a navigation, not
    // as a request for a window.
    EXPECT_TRUE(view->client.NewWindows.empty());
  }

  view->client.Clear();
  // The form's button is found through its form rather than by an id of its own, so it stands
  // outside the table; here only the command's arrival is checked.
  Eval(*view, "document.querySelector('#cmd-form button').click(); 1");
  ASSERT_TRUE(Until([&] { return view->client.SawBeforeNavigate(command + "2&via=form"); }));
}

TEST_F(DemoSiteInEngineTest, GamePageAsksForWindowsShowsBoxesAndReportsWhatHappened) {
  auto view = Show(GameBrowserSettings());
  view->client.CancelNewWindow = true;
  LogIn(*view);
  Load(*view, Url("/play_games/launcher/server/wg/?sid=1"));
  ASSERT_TRUE(Until([&] {
    // Searched without SiteLogged, as the text after "value=" is left open.
    return site_->Log().find("GET /demo/event?name=loaded&value=") != std::string::npos;
  }));

  Eval(*view, "document.getElementById('win-command').click(); 1");
  ASSERT_TRUE(Until([&] { return !view->client.NewWindows.empty(); }));
  EXPECT_EQ(view->client.NewWindows.back().Url, Url("/wg/?client_command=share"));
  Eval(*view, "document.getElementById('win-plain').click(); 1");
  // The list is not cleared between the two clicks, so the second request makes it two.
  ASSERT_TRUE(Until([&] { return view->client.NewWindows.size() == 2; }));
  EXPECT_EQ(view->client.NewWindows.back().Url, Url("/wg/"));

  Eval(*view, "document.getElementById('dlg-confirm').click(); 1");
  // The page reports the answer after the box returns, so this entry shows that the script went on
  // and that confirm gave a refusal.
  ASSERT_TRUE(
      Until([&] { return SiteLogged("GET /demo/event?name=confirm&value=declined 204 session"); }));
  Eval(*view, "document.getElementById('dlg-alert').click(); 1");
  ASSERT_TRUE(
      Until([&] { return SiteLogged("GET /demo/event?name=alert&value=returned 204 session"); }));
  // One message for each box, so neither was shown twice or swallowed.
  EXPECT_EQ(view->client.Messages.size(), 2u);

  view->client.Titles.clear();
  Eval(*view, "document.getElementById('title-next').click(); 1");
  ASSERT_TRUE(Until([&] { return view->client.SawTitle("霧港奇兵錄 - S1 霧都之心 · 航行中"); }));
}

}  // namespace
}  // namespace wgqb::browsertest
