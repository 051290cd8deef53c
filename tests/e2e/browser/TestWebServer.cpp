/*
 * Runs an httplib server on a thread of its own and answers from a table of pages that the test
 * fills. GET and POST requests both end in Serve, which logs the request and then picks the
 * answer. The table and the log are shared by the test and the server's threads, so one mutex
 * guards both.
 */
#include "tests/e2e/browser/TestWebServer.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace wgqb::browsertest {

TestWebServer::TestWebServer() {
  server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    Serve(request, response);
  });
  server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
    Serve(request, response);
  });
  // Binding happens here rather than on the thread, so port_ is final before the thread starts and
  // Url() needs no lock.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    throw std::runtime_error("the test web server found no port");
  }
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // Returns only once the listen loop runs, so a test can navigate right after construction.
  while (!server_.is_running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TestWebServer::~TestWebServer() {
  // Stopping makes listen_after_bind return; only then can the join finish.
  server_.stop();
  thread_.join();
}

void TestWebServer::SetPage(const std::string& path, const std::string& html) {
  std::lock_guard lock(mutex_);
  pages_[path] = html;
}

std::string TestWebServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TestWebServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool TestWebServer::Saw(const std::string& pathAndQuery) const {
  // Searches a copy and takes no lock itself: Requests() locks the mutex, which is not recursive.
  auto requests = Requests();
  return std::find(requests.begin(), requests.end(), pathAndQuery) != requests.end();
}

void TestWebServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

void TestWebServer::Serve(const httplib::Request& request, httplib::Response& response) {
  // The path has no query, while the logged target has it: "/a.html?x=1" is logged whole but looks
  // up the page "/a.html".
  const std::string& target = request.path;
  std::lock_guard lock(mutex_);
  requests_.push_back(request.target);
  // The two cookie paths are tested before the table, so a page set under either of them is not
  // served.
  if (target == "/setcookie") {
    response.set_header("Set-Cookie", "login=yes; Path=/; Max-Age=86400");
    response.set_content("<html><head><title>cookie set</title></head></html>", "text/html");
    return;
  }
  if (target == "/showcookie") {
    std::string cookie = request.get_header_value("Cookie");
    response.set_content("<html><head><title>cookie:" + cookie + "</title></head></html>",
                         "text/html");
    return;
  }
  auto page = pages_.find(target);
  if (page == pages_.end()) {
    response.status = 404;
    response.set_content("<html><head><title>not here</title></head></html>", "text/html");
    return;
  }
  response.set_content(page->second, "text/html; charset=utf-8");
}

}  // namespace wgqb::browsertest
