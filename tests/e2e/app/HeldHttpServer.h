#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "tests/support/LoopbackServer.h"

// A web server on 127.0.0.1 that answers as slowly as a test needs: each path
// has a canned response of which only a first part goes out when its request
// arrives; the rest follows Release(), or never. Any other path gets 404 at
// once. Each connection carries one request and ends with its answer, or when
// the client goes away.
class HeldHttpServer {
 public:
  // The whole response to path (status line, headers, body), of which
  // sentAtOnce bytes go out as soon as a request for it has arrived.
  void Answer(const std::string& path, std::string response, std::size_t sentAtOnce = kAll);
  // Sends the rest of every held response, now and to later requests.
  void Release();

  std::string Url(const std::string& path) const;
  // Connections accepted so far, whether or not a request came on them.
  int Connections() const { return server_.Connections(); }
  // Requests for path that have arrived so far.
  int Requests(const std::string& path) const;
  // Bytes that went out to requests for path, all requests together.
  std::size_t BytesSent(const std::string& path) const;

  static constexpr std::size_t kAll = static_cast<std::size_t>(-1);

 private:
  struct Canned {
    std::string Response;
    std::size_t SentAtOnce = kAll;
  };
  struct Tally {
    int Requests = 0;
    std::size_t BytesSent = 0;
  };

  void Serve(int connection);
  bool ReadRequestPath(int connection, std::string& path);
  bool Send(int connection, const std::string& path, std::string_view bytes);
  bool WaitForRelease(int connection) const;
  Canned ResponseFor(const std::string& path) const;

  std::atomic<bool> released_ = false;
  mutable std::mutex mutex_;
  std::map<std::string, Canned> answers_;
  std::map<std::string, Tally> tallies_;
  TLoopbackServer server_{[this](int connection) { Serve(connection); }};
};

// An HTTP/1.1 response with a body of its own length that closes the connection.
std::string HttpResponse(int status, const std::string& body);
