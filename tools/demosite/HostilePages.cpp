/*
 * Serves pages that attempt downloads, pop-up windows, misleading navigations and a hanging
 * script, so that a client's handling of them can be tested. Each page is built from the request's
 * parameters and wrapped by Page, which adds a shared style and the report function. Outcomes come
 * back as requests to /demo/event. The handlers keep no state between requests.
 */
#include "tools/demosite/HostilePages.h"

#include "tools/demosite/Html.h"

#include <httplib.h>

#include <string>

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";

// The launcher pages' dark blue, so that a test sees the page shown.
constexpr std::string_view kStyle = R"(
html, body { width: 522px; height: 288px; overflow: hidden; background: #1d3562; }
.half { position: absolute; top: 0; bottom: 0; width: 50%; display: block; }
#left { left: 0; } #right { right: 0; }
)";

// The name goes into the address unencoded, so a caller can append further parameters, as in
// 'windows-tried&opened=3'. no-store makes repeated reports reach the server.
constexpr std::string_view kReport = R"(
function report(name) { fetch('/demo/event?name=' + name, {cache: 'no-store'}); }
)";

std::string Page(std::string_view body, std::string_view script) {
  return HtmlPage("demo", kStyle, body, std::string(kReport) + std::string(script));
}

void Send(httplib::Response& response, const std::string& page) {
  response.set_header("Cache-Control", "no-store");
  response.set_content(page, kHtml);
}

// The link is clicked at load, the page's own navigation follows after 300 ms and the report after
// 2,500 ms. An attachment does not replace the page, so the later timers still run.
std::string DownloadsPage(const std::string& foreign) {
  const std::string frame =
      "<iframe width=\"10\" height=\"10\" style=\"visibility:hidden\" src=\"" +
      HtmlEscape(foreign) +
      "/demo/hostile/attachment?name=notes.txt\"></iframe>"
      "<a id=\"save\" download href=\"/demo/hostile/attachment?name=report.txt\">"
      "</a>";
  return Page(frame, R"(
window.onload = function () {
  document.getElementById('save').click();
  setTimeout(function () { location.href = '/demo/hostile/attachment?name=main.txt'; }, 300);
  setTimeout(function () { report('downloads-tried'); }, 2500);
};
document.addEventListener('click', function () {
  location.href = '/demo/hostile/attachment?name=clicked.txt';
});
)");
}

// Makes 105 attempts at load, 100 web addresses and 5 others, and reports how many returned a
// window. The two anchors have no href and merely fill the page as something to click.
std::string WindowsPage() {
  return Page("<a id=\"left\" class=\"half\"></a><a id=\"right\" class=\"half\"></a>", R"(
var opened = 0;
for (var i = 0; i < 100; ++i) {
  if (window.open('/wg/?flood=' + i)) { ++opened; }
}
['file:///etc/passwd', 'data:text/html,own', 'mailto:player@example.test', 'javascript:1',
 'wgqb-own:page'].forEach(function (url) { if (window.open(url)) { ++opened; } });
report('windows-tried&opened=' + opened);
document.addEventListener('click', function (event) {
  event.preventDefault();
  ['file:///etc/passwd', 'data:text/html,own', 'mailto:player@example.test', 'javascript:1',
   'wgqb-own:page'].forEach(function (url) { window.open(url); });
  window.open('/wg/?click=1');
  window.open('/wg/?click=2');
});
)");
}

// The origin lands inside a script literal, hence ScriptEscape rather than HtmlEscape. The page's
// own origin is encoded into the query, and the frame's URLSearchParams decodes it again.
std::string FramePlayPage(const std::string& foreign) {
  return Page("<iframe id=\"foreign\" width=\"100\" height=\"100\"></iframe>",
              "document.getElementById('foreign').src = '" + ScriptEscape(foreign) + "'" + R"( +
    '/demo/hostile/phish-frame?site=' + encodeURIComponent(location.origin);
)");
}

// Inside the foreign frame: the site is the top page's origin.
std::string PhishFramePage() {
  // Setting location.href here moves only the frame, and the relative address keeps it on the
  // foreign origin. The play page's path appears solely in the query.
  return Page("", R"(
var site = new URLSearchParams(location.search).get('site');
location.href = '/demo/hostile/phish?next=' + site + '/play_games/launcher/server/wg/?sid=1';
)");
}

// The link's path is the hostile game page; the play path sits in its "at" parameter. The button's
// report shows that this page still runs its script.
std::string LauncherPage(const std::string& game) {
  return Page("<a id=\"left\" class=\"half\"></a><button id=\"right\" class=\"half\"></button>",
              "var game = '" + ScriptEscape(game) + "';" + R"(
document.getElementById('left').href = '/demo/hostile/game?mode=' + game + '&at=' +
    location.origin + '/play_games/launcher/server/wg/';
document.getElementById('right').onclick = function () { report('answered'); };
)");
}

std::string GamePage(const std::string& mode) {
  // The 500 ms delay lets the report leave first, since the endless loop then blocks the page's
  // script thread.
  return Page("", "report('game-page&mode=" + ScriptEscape(mode) + "');" + R"(
if (location.search.indexOf('mode=hang') >= 0) {
  setTimeout(function () { for (;;) {} }, 500);
}
)");
}

}  // namespace

void MountHostilePages(httplib::Server& server) {
  using httplib::Request;
  using httplib::Response;
  server.Get("/demo/hostile/downloads", [](const Request& request, Response& response) {
    Send(response, DownloadsPage(request.get_param_value("foreign")));
  });
  server.Get("/demo/hostile/attachment", [](const Request& request, Response& response) {
    // Without this header the client would display the plain text instead of downloading it.
    response.set_header("Content-Disposition",
                        "attachment; filename=\"" + request.get_param_value("name") + "\"");
    response.set_content("written by a page\n", "text/plain");
  });
  server.Get("/demo/hostile/windows",
             [](const Request&, Response& response) { Send(response, WindowsPage()); });
  server.Get("/demo/hostile/frame-play", [](const Request& request, Response& response) {
    Send(response, FramePlayPage(request.get_param_value("foreign")));
  });
  server.Get("/demo/hostile/phish-frame",
             [](const Request&, Response& response) { Send(response, PhishFramePage()); });
  // An empty page is enough, as the address that leads here is what matters.
  server.Get("/demo/hostile/phish",
             [](const Request&, Response& response) { Send(response, Page("", "")); });
  server.Get("/demo/hostile/launcher", [](const Request& request, Response& response) {
    Send(response, LauncherPage(request.get_param_value("game")));
  });
  server.Get("/demo/hostile/game", [](const Request& request, Response& response) {
    Send(response, GamePage(request.get_param_value("mode")));
  });
}
