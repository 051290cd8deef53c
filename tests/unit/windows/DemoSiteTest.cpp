/*
 * Runs DemoSite behind a real HTTP server on the loopback address and checks what a client gets
 * back: pages, redirects, cookies, update files, announcement feeds and the request log. A test
 * calls Start first, which mounts the site, binds a port and begins serving on a second thread;
 * LogIn then stores a session token that WithSession adds to later requests. The port is chosen at
 * run time, so addresses expected in pages are built from Origin. TearDown stops the server and
 * joins its thread before the members are destroyed.
 */
#include "tools/demosite/DemoSite.h"

#include "popup/PopupFeed.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

class DemoSiteTest : public ::testing::Test {
 protected:
  // Options go in before the site is built, so a test fills them in first and calls this once. An
  // assertion that fails here leaves only this function, not the test that called it.
  void Start(DemoSiteOptions options = {}) {
    site_ = std::make_unique<DemoSite>(std::move(options), log_);
    site_->Mount(server_);
    // The system picks a free port, so test runs side by side do not collide; a failed bind gives
    // a value that is not positive.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    // Bound before listening: connections wait in the backlog until the loop runs.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
  }

  void TearDown() override {
    // Stopping makes listen_after_bind return, which lets the join below finish. A std::thread
    // destroyed while still joinable would end the whole process.
    server_.stop();
    // The thread is not joinable when the test never got past binding in Start.
    if (thread_.joinable()) {
      thread_.join();
    }
  }

  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // The unrelated cookie comes first on purpose: the site has to find wgsid among several cookies,
  // not just at the start of the header.
  httplib::Headers WithSession() const { return {{"Cookie", "other=1; wgsid=" + token_}}; }

  // Logs in as the account and keeps the session token the site hands out.
  void LogIn(const std::string& account) {
    // Passing Params makes the client percent-encode the form, so account names with markup
    // characters arrive intact.
    auto response = client_->Post("/wg/launcher/login",
                                  httplib::Params{{"account", account}, {"password", "pw"}});
    ASSERT_TRUE(response);
    // The client does not follow redirects unless told to, so the 303 and its cookie can be seen
    // here.
    ASSERT_EQ(response->status, 303);
    ASSERT_EQ(response->get_header_value("Location"), "/wg/launcher/");
    const std::string cookie = response->get_header_value("Set-Cookie");
    ASSERT_EQ(cookie.rfind("wgsid=", 0), 0u) << cookie;
    // The token lies between the six characters of "wgsid=" and the first semicolon. For
    // "wgsid=abc; Path=/" the semicolon is at 9, so 9 - 6 = 3 characters give "abc". Without a
    // semicolon the count becomes huge and substr takes the rest.
    token_ = cookie.substr(6, cookie.find(';') - 6);
    ASSERT_FALSE(token_.empty());
  }

  // The site is given this stream when it is built, so the stream is declared before site_ and
  // outlives it.
  std::ostringstream log_;
  httplib::Server server_;
  std::unique_ptr<DemoSite> site_;
  std::unique_ptr<httplib::Client> client_;
  std::thread thread_;
  std::string token_;
  int port_ = 0;
};

TEST_F(DemoSiteTest, LauncherPageTakesTheVersionSuffixAndAsksForALogin) {
  Start();
  // The first path has no question mark, so "&version=1000" belongs to the path itself and not to
  // a query; the site must accept it there.
  for (const char* path : {"/wg/launcher/&version=1000", "/wg/launcher/"}) {
    auto response = client_->Get(path);
    ASSERT_TRUE(response) << path;
    EXPECT_EQ(response->status, 200) << path;
    EXPECT_NE(response->body.find("action=\"/wg/launcher/login\""), std::string::npos) << path;
  }
}

TEST_F(DemoSiteTest, LoginWithoutPasswordIsRefusedWithoutASession) {
  Start();
  // The body is written out by hand to send a password field that is present but empty. The
  // refusal is an ordinary page with status 200, where a successful login answers 303.
  auto response = client_->Post("/wg/launcher/login",
                                "account=a&password=", "application/x-www-form-urlencoded");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 200);
  EXPECT_FALSE(response->has_header("Set-Cookie"));
  EXPECT_NE(response->body.find("請輸入帳號與密碼"), std::string::npos);
}

TEST_F(DemoSiteTest, ServerListLinksCarryThePlayMarkAndTheExactLogoutUrl) {
  Start();
  LogIn("captain");
  auto response = client_->Get("/wg/launcher/&version=1000", WithSession());
  ASSERT_TRUE(response);
  EXPECT_NE(response->body.find("href=\"/play_games/launcher/server/wg/?sid=1\""),
            std::string::npos);
  // The slashes of the forward value are expected as they stand; a percent-encoded link would not
  // match.
  EXPECT_NE(response->body.find("href=\"/login/logout/?forward=/wg/launcher/\""),
            std::string::npos);
  EXPECT_NE(response->body.find(">captain<"), std::string::npos);
}

TEST_F(DemoSiteTest, PlayerNamesAreEscapedInEveryPage) {
  Start();
  // The name holds a tag, quotes and an ampersand, so one login exercises the escaping of all four
  // characters.
  LogIn("<u>\"x\"&");
  for (const char* path : {"/wg/launcher/", "/play_games/launcher/server/wg/?sid=1"}) {
    auto response = client_->Get(path, WithSession());
    ASSERT_TRUE(response) << path;
    // Both checks are needed: the first alone would also pass on a page that left the name out.
    EXPECT_EQ(response->body.find("<u>"), std::string::npos) << path;
    EXPECT_NE(response->body.find("&lt;u&gt;&quot;x&quot;&amp;"), std::string::npos) << path;
  }
}

TEST_F(DemoSiteTest, GamePageNeedsTheSessionAndAKnownServer) {
  Start();
  struct Case {
    bool session;
    const char* query;
    int status;
  };
  LogIn("captain");
  // Without a session even the known server 2 answers 403. With one, an unknown number, a number
  // with trailing text ("2x") and a missing sid all give 404, so the value has to be a number as a
  // whole.
  for (const Case& c :
       {Case{false, "?sid=2", 403}, Case{true, "?sid=2", 200}, Case{true, "?sid=99", 404},
        Case{true, "?sid=2x", 404}, Case{true, "", 404}}) {
    const std::string path = std::string("/play_games/launcher/server/wg/") + c.query;
    auto response = c.session ? client_->Get(path, WithSession()) : client_->Get(path);
    ASSERT_TRUE(response) << path;
    EXPECT_EQ(response->status, c.status) << path << " session " << c.session;
  }
}

TEST_F(DemoSiteTest, GamePageOffersTheReloadCommandInEveryForm) {
  Start();
  LogIn("captain");
  auto response = client_->Get("/play_games/launcher/server/wg/?sid=2", WithSession());
  ASSERT_TRUE(response);
  const std::string& page = response->body;
  // The ampersand is written as &amp; because the command stands inside HTML attributes; each form
  // ends in its own via value, which tells them apart.
  const std::string command =
      "client://loadgame|" + Origin() + "/play_games/launcher/server/wg/?sid=2&amp;via=";
  EXPECT_NE(page.find("<title>霧港奇兵錄 - S2 潮汐灣</title>"), std::string::npos);
  EXPECT_NE(page.find("id=\"cmd-link\" href=\"" + command + "link\""), std::string::npos);
  EXPECT_NE(page.find("target=\"_blank\" href=\"" + command + "blank\""), std::string::npos);
  EXPECT_NE(page.find("method=\"post\" action=\"" + command + "form\""), std::string::npos);
  EXPECT_NE(page.find("client://loadgame|' + origin + '"), std::string::npos);
  // These are searched for as text in the page source; no script is run.
  for (const char* script : {"window.open(command('open'))", "frame.src = command('iframe')",
                             "link.href = command('script')", "'/wg/?client_command=share'",
                             "window.open(origin + '/wg/')", "alert(", "confirm("}) {
    EXPECT_NE(page.find(script), std::string::npos) << script;
  }
}

// The benchmarks' game pages: the game at rest draws once and asks for no further frame; the
// frame-rate page reports its frames a second.
struct GamePageCase {
  // The page of this kind must contain the text in present and must not contain the text in
  // absent.
  GamePageKind kind;
  const char* present;
  const char* absent;
};

class DemoSiteGamePageTest : public DemoSiteTest,
                             public ::testing::WithParamInterface<GamePageCase> {};

TEST_P(DemoSiteGamePageTest, KindDecidesWhatTheServersServe) {
  DemoSiteOptions options;
  // The kind is fixed when the site is built, so it has to be set before Start.
  options.gamePage = GetParam().kind;
  Start(options);
  LogIn("captain");
  auto response = client_->Get("/play_games/launcher/server/wg/?sid=1", WithSession());
  ASSERT_TRUE(response);
  EXPECT_NE(response->body.find(GetParam().present), std::string::npos);
  EXPECT_EQ(response->body.find(GetParam().absent), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DemoSiteGamePageTest,
    ::testing::Values(GamePageCase{GamePageKind::kGame, "var animated = true;", "name=fps"},
                      GamePageCase{GamePageKind::kStill, "var animated = false;", "name=fps"},
                      GamePageCase{GamePageKind::kFrames, "name=fps", "var animated"}));

TEST_F(DemoSiteTest, LogoutEndsTheSessionAndStaysOnTheSite) {
  Start();
  LogIn("captain");
  struct Case {
    const char* forward;
    const char* location;
  };
  // A target of "//evil.example/" begins with a slash yet names another host to a browser, so it
  // must be replaced by the launcher page just like a full address. The first round already ends
  // the session; the later ones send the same old token and are still redirected.
  for (const Case& c :
       {Case{"/wg/launcher/", "/wg/launcher/"}, Case{"//evil.example/", "/wg/launcher/"},
        Case{"http://evil.example/", "/wg/launcher/"}}) {
    auto response = client_->Get(std::string("/login/logout/?forward=") + c.forward, WithSession());
    ASSERT_TRUE(response) << c.forward;
    EXPECT_EQ(response->status, 303) << c.forward;
    EXPECT_EQ(response->get_header_value("Location"), c.location) << c.forward;
  }
  // The old token is sent once more: 403 shows that the site itself has forgotten the session,
  // whatever cookie the client keeps.
  auto game = client_->Get("/play_games/launcher/server/wg/?sid=1", WithSession());
  ASSERT_TRUE(game);
  EXPECT_EQ(game->status, 403);
}

TEST_F(DemoSiteTest, VersionFileOffersNothingNewerUnlessAsked) {
  Start();
  auto response = client_->Get("/tolu9/tolu9wgqb/oversea/app.ini");
  ASSERT_TRUE(response);
  // The whole body is compared, so the CRLF line ends and the empty keys count as well.
  EXPECT_EQ(response->body,
            "[version]\r\ncurrentversion=1.0.0.0\r\nupgraderange=\r\nsignature=\r\n");
}

TEST_F(DemoSiteTest, OfferedUpdateCarriesItsSignatureAndServesTheInstaller) {
  const auto installer = std::filesystem::path(testing::TempDir()) / "demo-site-installer";
  // The length is given because the bytes include a zero, at which a plain C string would end: ten
  // characters of text and line feed, then 0x00 and 0xFF, make 12. The temporary stream closes at
  // the end of the statement, so the file is complete before the site reads it.
  std::ofstream(installer, std::ios::binary) << std::string("#!/bin/sh\n\0\xff", 12);
  DemoSiteOptions options;
  options.offeredVersion = "1.0.0.5";
  options.upgradeRange = "990-1010";
  options.installer = installer;
  options.installerSignature = "c2lnbmF0dXJl";
  Start(options);

  auto file = client_->Get("/tolu9/tolu9wgqb/oversea/app.ini");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->body,
            "[version]\r\ncurrentversion=1.0.0.5\r\nupgraderange=990-1010\r\n"
            "signature=c2lnbmF0dXJl\r\n");
  // The download name is fixed by the address and does not follow the name of the file on disk.
  auto download = client_->Get("/tolu9/tolu9wgqb/oversea/Setup_XLWG.exe");
  ASSERT_TRUE(download);
  EXPECT_EQ(download->status, 200);
  EXPECT_EQ(download->body, std::string("#!/bin/sh\n\0\xff", 12));
  std::filesystem::remove(installer);
}

// A slowed installer still arrives whole, with its length declared up front
// so that a client can tell how far it is.
TEST_F(DemoSiteTest, ASlowedInstallerArrivesWholeAtItsRate) {
  const auto installer = std::filesystem::path(testing::TempDir()) / "demo-site-slow-installer";
  const std::string bytes(3000, 'i');
  std::ofstream(installer, std::ios::binary) << bytes;
  DemoSiteOptions options;
  options.installer = installer;
  options.installerRate = 6000;
  Start(options);
  const auto start = std::chrono::steady_clock::now();

  auto download = client_->Get("/tolu9/tolu9wgqb/oversea/Setup_XLWG.exe");

  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(download);
  EXPECT_EQ(download->status, 200);
  EXPECT_EQ(download->get_header_value("Content-Length"), "3000");
  EXPECT_EQ(download->body, bytes);
  // 3000 / 6000 is half a second; the bound of 450 ms leaves a little room for a last piece sent
  // without a wait.
  EXPECT_GE(took, std::chrono::milliseconds(450)) << "3000 bytes at 6000 bytes a second";
  EXPECT_LT(took, std::chrono::seconds(3));
  std::filesystem::remove(installer);
}

TEST_F(DemoSiteTest, MissingInstallerIsNotFound) {
  DemoSiteOptions options;
  // Nothing creates this file. The site still starts, and the absence shows only in the answer to
  // the download.
  options.installer = std::filesystem::path(testing::TempDir()) / "no-such-installer";
  Start(options);
  auto download = client_->Get("/tolu9/tolu9wgqb/oversea/Setup_XLWG.exe");
  ASSERT_TRUE(download);
  EXPECT_EQ(download->status, 404);
}

TEST_F(DemoSiteTest, PortalPagesAnswer) {
  Start();
  for (const char* path : {"/wg/", "/pay_tw/", "/service/", "/forum/forumdisplay.php?fid=96"}) {
    auto response = client_->Get(path);
    ASSERT_TRUE(response) << path;
    EXPECT_EQ(response->status, 200) << path;
    EXPECT_NE(response->body.find("星樂遊戲"), std::string::npos) << path;
  }
  // The fid decodes to a script tag, which must not come back unescaped. The check also means that
  // the forum page can hold no plain script tag of its own.
  auto forum = client_->Get("/forum/forumdisplay.php?fid=%3Cscript%3E");
  ASSERT_TRUE(forum);
  EXPECT_EQ(forum->body.find("<script>"), std::string::npos);
}

TEST_F(DemoSiteTest, EveryRequestIsLoggedWithItsTargetStatusAndSession) {
  Start();
  client_->Get("/wg/launcher/&version=1000");
  LogIn("captain");
  client_->Get("/play_games/launcher/server/wg/?sid=3&via=link", WithSession());
  client_->Get("/demo/event?name=confirm&value=declined", WithSession());
  client_->Get("/missing");
  // Targets are logged with their query. The word "session" follows only requests that carried a
  // live token, so the login itself, which creates the session, goes without it.
  EXPECT_EQ(log_.str(),
            "GET /wg/launcher/&version=1000 200\n"
            "POST /wg/launcher/login 303\n"
            "GET /play_games/launcher/server/wg/?sid=3&via=link 200 session\n"
            "GET /demo/event?name=confirm&value=declined 204 session\n"
            "GET /missing 404\n");
}

TEST_F(DemoSiteTest, AnnouncementFeedsSelectWhatTheirDemonstrationNeeds) {
  Start();
  const TLocalDateTime now = TLocalDateTime::Now();
  // The lambda returns a value, so it cannot use ASSERT; it records the failure and gives nullopt
  // instead.
  const auto Select = [&](const std::string& path, const std::string& history) {
    auto response = client_->Get(path);
    EXPECT_TRUE(response && response->status == 200) << path;
    return response ? ParsePopupFeed(response->body, now, history) : std::nullopt;
  };
  EXPECT_EQ(Select("/popup/feed.xml", ""),
            (TPopupData{Origin() + "/popup/101.html", 101, 60000, 258, 160}));
  // The history lists announcement numbers already shown, each followed by a comma. With 101 in it
  // the feed moves on to 102, and with both nothing is left.
  EXPECT_EQ(Select("/popup/feed.xml", "101,"),
            (TPopupData{Origin() + "/popup/102.html", 102, 0, 0, 0}));
  EXPECT_EQ(Select("/popup/feed.xml", "101,102,"), std::nullopt);
  // This feed is served with status 200 like the others; it is the parsing that yields nothing.
  EXPECT_EQ(Select("/popup/broken.xml", ""), std::nullopt);
  const auto failing = Select("/popup/failing.xml", "");
  ASSERT_TRUE(failing);
  // The client already knows the host, so the origin is cut off and only the path is requested.
  // The announcement itself is valid while its page is missing.
  EXPECT_EQ(client_->Get(failing->PopupUrl.substr(Origin().size()))->status, 404);
  auto page = client_->Get("/popup/101.html");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("data-id=\"101\""), std::string::npos);
}

}  // namespace
