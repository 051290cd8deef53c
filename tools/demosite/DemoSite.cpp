/*
 * Serves a small game platform over HTTP, with the options given at construction deciding what it
 * offers. Mount connects paths to handlers; a login stores a token in sessions_ and in a cookie,
 * and later requests are matched to an account through that cookie. The launcher page and the game
 * page both depend on this lookup. Handlers can run on several threads at once, so the shared log
 * has its own mutex, while the options are only read.
 */
#include "tools/demosite/DemoSite.h"

#include "tools/demosite/Announcements.h"
#include "tools/demosite/FramesPage.h"
#include "tools/demosite/GamePage.h"
#include "tools/demosite/HostilePages.h"
#include "tools/demosite/LauncherPages.h"
#include "tools/demosite/PortalPages.h"
#include "tools/demosite/Servers.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kVersionFilePath = "/tolu9/tolu9wgqb/oversea/app.ini";
constexpr const char* kInstallerPath = "/tolu9/tolu9wgqb/oversea/Setup_XLWG.exe";
// 2,592,000 seconds, sent as the cookie's Max-Age, so the login outlives a restart of the client.
constexpr int kSessionSeconds = 30 * 24 * 3600;

// Walks the header pair by pair and returns the first match. For "a=1; wgsid=x" the first pass
// leaves " wgsid=x", whose leading space is trimmed before the names are compared. An absent
// cookie and one with an empty value both give an empty string. The views point into header, which
// therefore has to stay a local copy.
std::string CookieValue(const httplib::Request& request, std::string_view name) {
  const std::string header = request.get_header_value("Cookie");
  std::string_view rest = header;
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    std::string_view pair = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    while (!pair.empty() && pair.front() == ' ') {
      pair.remove_prefix(1);
    }
    const size_t equals = pair.find('=');
    if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
      return std::string(pair.substr(equals + 1));
    }
  }
  return {};
}

// Accepts the text only when all of it is a number that fits an int: "1" gives 1, while "", "1x"
// and an overflowing number give nullopt.
std::optional<int> ParseSid(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// The Host header carries the name and port the client used, so addresses built from it lead back
// the same way.
std::string Origin(const httplib::Request& request) {
  return "http://" + request.get_header_value("Host");
}

void Html(httplib::Response& response, const std::string& page, int status = 200) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  response.set_content(page, kHtml);
}

void Redirect(httplib::Response& response, const std::string& path) {
  // 303 makes the client fetch the new address with GET, also after the login's POST.
  response.status = 303;
  response.set_header("Location", path);
  response.set_header("Cache-Control", "no-store");
}

// Accepts only a path on this site, so the logout link cannot send the player elsewhere.
std::string SafeForward(const std::string& forward) {
  // A leading "//" would name another host, and browsers read a backslash as a slash, so both are
  // refused. "/wg/" is kept; "" and "//host/" become the launcher path.
  const bool onSite = forward.size() > 0 && forward[0] == '/' && forward.rfind("//", 0) != 0 &&
                      forward.find('\\') == std::string::npos;
  return onSite ? forward : std::string(kLauncherPath);
}

// Sends a tenth of a second's worth of bytes ten times a second.
void SendSlowly(httplib::Response& response, std::string bytes, std::size_t bytesPerSecond) {
  // The provider runs after the handler has returned, so the lambda shares ownership of the bytes.
  auto body = std::make_shared<const std::string>(std::move(bytes));
  // At least one byte, since a rate below 10 would otherwise give empty chunks and no progress. A
  // rate of 50,000 gives chunks of 5,000.
  const std::size_t chunk = std::max<std::size_t>(bytesPerSecond / 10, 1);
  response.set_content_provider(
      body->size(), "application/octet-stream",
      [body, chunk](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The last chunk is cut to what is left: 12,000 bytes in chunks of 5,000 go out as 5,000,
        // 5,000 and 2,000.
        return sink.write(body->data() + offset, std::min(chunk, body->size() - offset));
      });
}

// Sends the given bytes once, then the same 256 KiB block over and over. The provider never marks
// the body as done, so the transfer lasts until writing fails or the server stops. The lambda is
// mutable because sentFirst has to persist between calls.
void SendWithoutEnd(httplib::Response& response, std::string bytes) {
  auto first = std::make_shared<const std::string>(std::move(bytes));
  auto filler = std::make_shared<const std::string>(256 * 1024, '#');
  response.set_chunked_content_provider(
      "application/octet-stream",
      [first, filler, sentFirst = false](std::size_t, httplib::DataSink& sink) mutable {
        const std::string& next = sentFirst ? *filler : *first;
        sentFirst = true;
        return sink.write(next.data(), next.size());
      });
}

}  // namespace

DemoSite::DemoSite(DemoSiteOptions options, std::ostream& log)
    : options_(std::move(options)), log_(log) {}

// Most handlers capture this, so the DemoSite must outlive the server's use of them.
void DemoSite::Mount(httplib::Server& server) {
  using httplib::Request;
  using httplib::Response;
  // Logged before the response is sent, so the log is complete when a client sees the answer.
  server.set_post_routing_handler(
      [this](const Request& request, Response& response) { Log(request, response); });
  server.Get("/", [](const Request&, Response& response) { Redirect(response, "/wg/"); });
  server.Get("/wg/launcher/.*", [this](const Request& request, Response& response) {
    LauncherPage(request, response);
  });
  server.Post("/wg/launcher/login",
              [this](const Request& request, Response& response) { Login(request, response); });
  server.Get("/login/logout/",
             [this](const Request& request, Response& response) { Logout(request, response); });
  server.Get(std::string(kPlayPath),
             [this](const Request& request, Response& response) { Game(request, response); });
  server.Get("/wg/", [](const Request&, Response& response) { Html(response, HomePage()); });
  server.Get("/pay_tw/", [](const Request&, Response& response) { Html(response, PayPage()); });
  server.Get("/service/",
             [](const Request&, Response& response) { Html(response, ServicePage()); });
  server.Get("/forum/forumdisplay.php", [](const Request& request, Response& response) {
    Html(response, ForumPage(request.get_param_value("fid")));
  });
  // The answer is empty because the request itself is the message: its query ends up in the log.
  server.Get("/demo/event", [](const Request&, Response& response) { response.status = 204; });
  server.Get(kVersionFilePath,
             [this](const Request&, Response& response) { VersionFile(response); });
  server.Get(kInstallerPath, [this](const Request&, Response& response) { Installer(response); });
  MountAnnouncements(server);
  MountHostilePages(server);
  server.set_error_handler([](const Request&, Response& response) {
    // Handlers that wrote their own 404 page, such as Game for an unknown server, keep it. A
    // missing installer leaves the body empty and gets this page.
    if (response.status == 404 && response.body.empty()) {
      Html(response, NoticePage("找不到頁面", "您要找的頁面不存在或已移除。"), 404);
    }
  });
}

std::optional<std::string> DemoSite::LoggedInAccount(const httplib::Request& request) const {
  const std::string token = CookieValue(request, kSessionCookie);
  if (token.empty()) {
    return std::nullopt;
  }
  return sessions_.Account(token);
}

// One address serves both states, so the redirects after login and logout can both lead here and
// show the right page.
void DemoSite::LauncherPage(const httplib::Request& request, httplib::Response& response) const {
  const auto account = LoggedInAccount(request);
  Html(response, account ? ServerListPage(*account) : LoginPage({}));
}

void DemoSite::Login(const httplib::Request& request, httplib::Response& response) {
  const std::string account = request.get_param_value("account");
  const std::string password = request.get_param_value("password");
  // A missing parameter reads as an empty string and gets the same message. Both values only have
  // to be non-empty; the password is not compared with anything.
  if (account.empty() || password.empty()) {
    Html(response, LoginPage("請輸入帳號與密碼。"));
    return;
  }
  const std::string token = sessions_.Start(account);
  response.set_header("Set-Cookie", std::string(kSessionCookie) + "=" + token +
                                        "; Path=/; Max-Age=" + std::to_string(kSessionSeconds) +
                                        "; HttpOnly; SameSite=Lax");
  Redirect(response, std::string(kLauncherPath));
}

void DemoSite::Logout(const httplib::Request& request, httplib::Response& response) {
  const std::string token = CookieValue(request, kSessionCookie);
  if (!token.empty()) {
    sessions_.End(token);
  }
  // Name and path must equal those set at login, or the browser would keep the old cookie;
  // Max-Age=0 makes it drop the cookie at once.
  response.set_header("Set-Cookie",
                      std::string(kSessionCookie) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax");
  Redirect(response, SafeForward(request.get_param_value("forward")));
}

// The checks run in a fixed order: no login gives 403, then a bad sid gives 404, and only then
// does the configured page kind count. The frame-rate page therefore also needs a login and an
// existing server.
void DemoSite::Game(const httplib::Request& request, httplib::Response& response) const {
  const auto account = LoggedInAccount(request);
  if (!account) {
    Html(response, NoticePage("請先登入", "您尚未登入或登入已逾時，請回到登入器重新登入。"), 403);
    return;
  }
  const auto sid = ParseSid(request.get_param_value("sid"));
  const auto server = sid ? FindGameServer(*sid) : std::nullopt;
  if (!server) {
    Html(response, NoticePage("伺服器不存在", "請回到伺服器列表重新選擇。"), 404);
    return;
  }
  if (options_.gamePage == GamePageKind::kFrames) {
    Html(response, FramesPage(options_.sprites));
    return;
  }
  const GameMotion motion =
      options_.gamePage == GamePageKind::kStill ? GameMotion::kStill : GameMotion::kAnimated;
  Html(response,
       GamePage(*server, *account, Origin(request), request.get_param_value("via"), motion));
}

void DemoSite::VersionFile(httplib::Response& response) const {
  std::string file = "[version]\r\n";
  file += "currentversion=" + options_.offeredVersion + "\r\n";
  file += "upgraderange=" + options_.upgradeRange + "\r\n";
  file += "signature=" + options_.installerSignature + "\r\n";
  response.set_header("Cache-Control", "no-store");
  response.set_content(file, "text/plain; charset=utf-8");
}

void DemoSite::Installer(httplib::Response& response) const {
  std::ifstream file(options_.installer, std::ios::binary);
  // The file is opened anew for each request, so a replaced installer is served without a restart.
  if (options_.installer.empty() || !file) {
    response.status = 404;
    return;
  }
  std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Tested before the rate, so an endless installer ignores installerRate.
  if (options_.endlessInstaller) {
    SendWithoutEnd(response, std::move(bytes));
    return;
  }
  if (options_.installerRate == 0) {
    response.set_content(bytes, "application/octet-stream");
    return;
  }
  SendSlowly(response, std::move(bytes), options_.installerRate);
}

void DemoSite::Log(const httplib::Request& request, const httplib::Response& response) {
  // Tells only that the request carried a session cookie, not that the session still exists. A
  // first login is logged without the mark, because its cookie is set by the response.
  const bool session = !CookieValue(request, kSessionCookie).empty();
  std::ostringstream line;
  // The target keeps the query that path lacks, which is how the values sent to /demo/event become
  // readable in the log.
  line << request.method << ' ' << (request.target.empty() ? request.path : request.target) << ' '
       << response.status << (session ? " session" : "") << '\n';
  // The line is put together before the lock is taken, so the mutex covers just the write and
  // lines from different threads do not mix.
  std::lock_guard lock(logMutex_);
  log_ << line.str() << std::flush;
}
