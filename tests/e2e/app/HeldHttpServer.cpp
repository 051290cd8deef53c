#include "tests/e2e/app/HeldHttpServer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace {

constexpr int kPollMs = 50;
constexpr std::size_t kMaxRequestHead = 16 * 1024;

// Whether the connection has something to read (or has ended), or room to
// write, within kPollMs.
bool Ready(int connection, short events) {
  pollfd watch{connection, events, 0};
  return poll(&watch, 1, kPollMs) > 0;
}

bool Readable(int connection) {
  return Ready(connection, POLLIN);
}

}  // namespace

std::string HttpResponse(int status, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
         "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

HeldHttpServer::HeldHttpServer() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("the held web server cannot listen");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { AcceptConnections(); });
}

HeldHttpServer::~HeldHttpServer() {
  stopping_ = true;
  acceptor_.join();
  for (std::thread& connection : connections_) {
    connection.join();
  }
  close(listener_);
}

void HeldHttpServer::Answer(const std::string& path, std::string response, std::size_t sentAtOnce) {
  std::lock_guard lock(mutex_);
  answers_[path] = {std::move(response), sentAtOnce};
}

void HeldHttpServer::Release() {
  released_ = true;
}

std::string HeldHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int HeldHttpServer::Requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto tally = tallies_.find(path);
  return tally == tallies_.end() ? 0 : tally->second.Requests;
}

std::size_t HeldHttpServer::BytesSent(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto tally = tallies_.find(path);
  return tally == tallies_.end() ? 0 : tally->second.BytesSent;
}

void HeldHttpServer::AcceptConnections() {
  while (!stopping_) {
    if (!Readable(listener_)) {
      continue;
    }
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0) {
      ++connections_accepted_;
      connections_.emplace_back([this, connection] {
        Serve(connection);
        close(connection);
      });
    }
  }
}

void HeldHttpServer::Serve(int connection) {
  std::string path;
  if (!ReadRequestPath(connection, path)) {
    return;
  }
  const Canned canned = ResponseFor(path);
  const std::string_view response = canned.Response;
  const std::size_t atOnce = std::min(canned.SentAtOnce, response.size());
  if (!Send(connection, path, response.substr(0, atOnce)) || atOnce == response.size()) {
    return;
  }
  if (WaitForRelease(connection)) {
    Send(connection, path, response.substr(atOnce));
  }
}

// Reads the request head and counts the request; false when the client went
// away first.
bool HeldHttpServer::ReadRequestPath(int connection, std::string& path) {
  std::string head;
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestHead) {
    if (stopping_) {
      return false;
    }
    if (!Readable(connection)) {
      continue;
    }
    char buffer[1024];
    const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) {
      return false;
    }
    head.append(buffer, static_cast<std::size_t>(got));
  }
  const std::size_t start = head.find(' ') + 1;
  path = head.substr(start, head.find(' ', start) - start);
  std::lock_guard lock(mutex_);
  ++tallies_[path].Requests;
  return true;
}

bool HeldHttpServer::Send(int connection, const std::string& path, std::string_view bytes) {
  while (!bytes.empty() && !stopping_) {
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
    std::lock_guard lock(mutex_);
    tallies_[path].BytesSent += static_cast<std::size_t>(sent);
  }
  return bytes.empty();
}

// Holds the connection until Release(); false when the client went away or the
// server stops first.
bool HeldHttpServer::WaitForRelease(int connection) const {
  while (!released_) {
    if (stopping_) {
      return false;
    }
    char byte = 0;
    if (Readable(connection) && recv(connection, &byte, 1, MSG_PEEK) <= 0) {
      return false;
    }
  }
  return true;
}

HeldHttpServer::Canned HeldHttpServer::ResponseFor(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto canned = answers_.find(path);
  return canned != answers_.end() ? canned->second : Canned{HttpResponse(404, "not here"), kAll};
}
