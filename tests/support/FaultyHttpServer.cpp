#include "tests/support/FaultyHttpServer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kPoll = 50ms;
// Longer than any client here waits.
constexpr std::chrono::milliseconds kForever = 1h;
constexpr std::size_t kMaxRequestHead = 16 * 1024;

bool Ready(int connection, short events) {
  pollfd watch{connection, events, 0};
  return poll(&watch, 1, static_cast<int>(kPoll.count())) > 0;
}

// Whether the client has closed its side (or reset the connection).
bool ClientLeft(int connection) {
  char byte = 0;
  return Ready(connection, POLLIN) && recv(connection, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
}

std::string Head(const std::string& status, const std::string& fields) {
  return "HTTP/1.1 " + status + "\r\n" + fields + "Connection: close\r\n\r\n";
}

std::string SizedHead(const std::string& status, std::size_t length) {
  return Head(status, "Content-Type: application/octet-stream\r\nContent-Length: " +
                          std::to_string(length) + "\r\n");
}

std::string ChunkSize(std::size_t size) {
  char hex[32];
  std::snprintf(hex, sizeof hex, "%zx\r\n", size);
  return hex;
}

}  // namespace

TFaultyHttpServer::TFaultyHttpServer(THttpFault fault, std::string body,
                                     std::chrono::milliseconds tricklePause)
    : FFault(fault), FBody(std::move(body)), FTricklePause(tricklePause) {
  FListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (FListener < 0 || bind(FListener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(FListener, 16) != 0 ||
      getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("the faulty web server cannot listen");
  }
  FPort = ntohs(address.sin_port);
  FAcceptor = std::thread([this] { AcceptConnections(); });
}

TFaultyHttpServer::~TFaultyHttpServer() {
  FStopping = true;
  FAcceptor.join();
  for (std::thread& connection : FConnections) {
    connection.join();
  }
  close(FListener);
}

std::string TFaultyHttpServer::Url(const std::string& path, const std::string& scheme) const {
  return scheme + "://127.0.0.1:" + std::to_string(FPort) + path;
}

void TFaultyHttpServer::AcceptConnections() {
  while (!FStopping) {
    if (!Ready(FListener, POLLIN)) {
      continue;
    }
    const int connection = accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0) {
      std::lock_guard lock(FMutex);
      FConnections.emplace_back([this, connection] {
        Serve(connection);
        close(connection);
      });
    }
  }
}

void TFaultyHttpServer::Serve(int connection) {
  const std::string path = ReadRequestPath(connection);
  if (path.empty() && FFault != THttpFault::Silent) {
    return;
  }
  switch (FFault) {
    case THttpFault::Silent:
      Pause(connection, kForever);
      return;
    case THttpFault::HeadersThenSilence:
      if (Send(connection, SizedHead("200 OK", FBody.size()))) {
        Pause(connection, kForever);
      }
      return;
    case THttpFault::Trickle:
      Trickle(connection);
      return;
    case THttpFault::RedirectLoop:
      Send(connection, Head("302 Found", "Location: " + path + "\r\nContent-Length: 0\r\n"));
      return;
    case THttpFault::UnsizedBody:
      Send(connection, Head("200 OK", "Content-Type: application/octet-stream\r\n") + FBody);
      return;
    case THttpFault::ShortOfContentLength:
      Send(connection, SizedHead("200 OK", FBody.size() + 1) + FBody);
      return;
    case THttpFault::ClosedMidBody:
      Send(connection, Head("200 OK", "Transfer-Encoding: chunked\r\n") + ChunkSize(FBody.size()) +
                           FBody.substr(0, FBody.size() / 2));
      return;
    case THttpFault::NotFound:
      Send(connection, SizedHead("404 Not Found", FBody.size()) + FBody);
      return;
    case THttpFault::ServerError:
      Send(connection, SizedHead("500 Internal Server Error", FBody.size()) + FBody);
      return;
  }
}

// The path of the request; empty when the client went away before its
// request head was whole, or sent something that is no HTTP request.
std::string TFaultyHttpServer::ReadRequestPath(int connection) const {
  std::string head;
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestHead) {
    if (FStopping) {
      return {};
    }
    if (!Ready(connection, POLLIN)) {
      continue;
    }
    char buffer[1024];
    const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) {
      return {};
    }
    head.append(buffer, static_cast<std::size_t>(got));
  }
  const std::size_t start = head.find(' ');
  const std::size_t end = head.find(' ', start + 1);
  if (start == std::string::npos || end == std::string::npos) {
    return {};
  }
  return head.substr(start + 1, end - start - 1);
}

bool TFaultyHttpServer::Send(int connection, std::string_view bytes) const {
  while (!bytes.empty() && !FStopping) {
    if (!Ready(connection, POLLOUT)) {
      continue;
    }
    const ssize_t sent = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && errno == EAGAIN) {
      continue;
    }
    if (sent <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return bytes.empty();
}

bool TFaultyHttpServer::Pause(int connection, std::chrono::milliseconds pause) const {
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < pause) {
    if (FStopping || ClientLeft(connection)) {
      return false;
    }
  }
  return true;
}

void TFaultyHttpServer::Trickle(int connection) const {
  if (!Send(connection, SizedHead("200 OK", FBody.size()))) {
    return;
  }
  for (const char byte : FBody) {
    if (!Pause(connection, FTricklePause) || !Send(connection, std::string_view(&byte, 1))) {
      return;
    }
  }
}
