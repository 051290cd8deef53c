/*
 * Serves small XML feeds of announcements and the HTML pages their items point to, covering the
 * normal case as well as late, missing and malformed answers. Each feed is put together per
 * request from Item and Feed, with addresses built on the host the client asked for. The page
 * routes take the announcement's number from the path, so a feed and its pages share nothing but
 * that number.
 */
#include "tools/demosite/Announcements.h"

#include <httplib.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "tools/demosite/Html.h"

namespace {

constexpr const char* kXml = "application/xml; charset=utf-8";

// The Host header carries the name and port the client used, so the addresses in a feed lead back
// to this server whatever port it listens on.
std::string Origin(const httplib::Request& request) {
  return "http://" + request.get_header_value("Host");
}

// The url and extra go in unescaped: extra is ready-made XML, and broken.xml needs its markup to
// reach the client as it is.
std::string Item(std::string_view url, int id, std::string_view extra) {
  return "    <item><url>" + std::string(url) + "</url><id>" + std::to_string(id) + "</id>" +
         std::string(extra) + "</item>\n";
}

std::string Feed(const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<popups>\n  <list>\n" + items +
         "  </list>\n</popups>\n";
}

// Item 101 has a start but no end and item 102 has neither, so of the three just item 100 can run
// out.
std::string DemoFeed(const std::string& origin) {
  return Feed(Item(origin + "/popup/100.html", 100,
                   "<starttime>2020-01-01 00:00:00</starttime>"
                   "<endtime>2020-12-31 23:59:59</endtime><delay>60000</delay>") +
              Item(origin + "/popup/101.html", 101,
                   "<starttime>2020-01-01 00:00:00</starttime><delay>60000</delay>"
                   "<width>258</width><height>160</height>") +
              Item(origin + "/popup/102.html", 102, "<delay>0</delay>"));
}

constexpr std::string_view kPageStyle = R"(
html, body { margin: 0; height: 100%; overflow: hidden; }
body { background: linear-gradient(#14264a, #0a1430); color: #e8e2cf; font-size: 13px;
  user-select: none; }
h1 { margin: 0; padding: 10px 12px 4px; font-size: 15px; color: #f3c969; }
p { margin: 0; padding: 0 12px; line-height: 1.5; }
)";

std::string AnnouncementPage(std::string_view id) {
  const std::string title = "霧港公告 " + std::string(id);
  return HtmlPage(title, kPageStyle,
                  "<h1 id=\"announcement\" data-id=\"" + HtmlEscape(id) + "\">" +
                      HtmlEscape(title) +
                      "</h1>\n<p>本週末霧港奇兵雙倍經驗開放，登入即領補給箱。</p>");
}

// With no-store a repeated fetch comes back to the server instead of being answered from a cache.
void Xml(httplib::Response& response, const std::string& body) {
  response.set_header("Cache-Control", "no-store");
  response.set_content(body, kXml);
}

}  // namespace

void MountAnnouncements(httplib::Server& server) {
  using httplib::Request;
  using httplib::Response;
  server.Get("/popup/feed.xml", [](const Request& request, Response& response) {
    Xml(response, DemoFeed(Origin(request)));
  });
  server.Get("/popup/failing.xml", [](const Request& request, Response& response) {
    // The page routes take digits alone, so missing.html matches none of them and ends as a 404.
    Xml(response, Feed(Item(Origin(request) + "/popup/missing.html", 110, "<delay>0</delay>")));
  });
  server.Get("/popup/broken.xml", [](const Request& request, Response& response) {
    // The first url element gets a child element b in the middle of its text, while the XML stays
    // well formed. Item 121 after it is an ordinary one.
    Xml(response, Feed(Item(Origin(request) + "/popup/<b>120</b>.html", 120, "") +
                       Item(Origin(request) + "/popup/121.html", 121, "")));
  });
  server.Get("/popup/slow.xml", [](const Request& request, Response& response) {
    // The sleep comes before the body is set, so the client gets no part of the answer for 20
    // seconds.
    std::this_thread::sleep_for(std::chrono::seconds(20));
    Xml(response, DemoFeed(Origin(request)));
  });
  // An announcement whose page takes its time: the window must not show
  // before the page is there.
  server.Get("/popup/slowpage.xml", [](const Request& request, Response& response) {
    Xml(response, Feed(Item(Origin(request) + "/popup/slow/130.html", 130, "<delay>0</delay>")));
  });
  // This has its own path because the plain page route cannot match it: "slow/130" is not a run of
  // digits.
  server.Get(R"(/popup/slow/(\d+)\.html)", [](const Request& request, Response& response) {
    std::this_thread::sleep_for(std::chrono::seconds(6));
    response.set_header("Cache-Control", "no-store");
    response.set_content(AnnouncementPage(request.matches[1].str()), "text/html; charset=utf-8");
  });
  // Any number gets a page, whether or not a feed lists it; matches[1] is the number from the
  // path.
  server.Get(R"(/popup/(\d+)\.html)", [](const Request& request, Response& response) {
    response.set_header("Cache-Control", "no-store");
    response.set_content(AnnouncementPage(request.matches[1].str()), "text/html; charset=utf-8");
  });
}
