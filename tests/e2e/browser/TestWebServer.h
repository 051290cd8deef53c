#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wgqb::browsertest {

// A web server on 127.0.0.1 for the test's pages. It records every request's
// target as sent (path and query), serves the pages it was given and answers 404 to the
// rest. "/setcookie" sets the cookie "login=yes"; "/showcookie" puts the
// request's Cookie header into the page title.
class TestWebServer {
 public:
  TestWebServer();
  ~TestWebServer();
  TestWebServer(const TestWebServer&) = delete;
  TestWebServer& operator=(const TestWebServer&) = delete;

  void SetPage(const std::string& path, const std::string& html);
  std::string Url(const std::string& path) const;
  int Port() const { return port_; }

  std::vector<std::string> Requests() const;
  bool Saw(const std::string& pathAndQuery) const;
  void ClearRequests();

 private:
  void Serve(const httplib::Request& request, httplib::Response& response);

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> pages_;
  std::vector<std::string> requests_;
};

}  // namespace wgqb::browsertest
