/*
 * Serves canned responses over loopback connections and can hold back part of each. Serve reads
 * the request head, looks up the response, sends the first part, waits for the release and sends
 * the rest. The answers and tallies are shared between the connections and the test's own calls
 * under mutex_, while released_ is atomic and read without it.
 */
#include "tests/e2e/app/HeldHttpServer.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>

namespace {

constexpr std::size_t kMaxRequestHead = 16 * 1024;

bool Readable(int connection) {
  return ReadySoon(connection, POLLIN);
}

}  // namespace

std::string HttpResponse(int status, const std::string& body) {
  // The length counts the body alone: "not here" gives 8.
  return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
         "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void HeldHttpServer::Answer(const std::string& path, std::string response, std::size_t sentAtOnce) {
  std::lock_guard lock(mutex_);
  answers_[path] = {std::move(response), sentAtOnce};
}

void HeldHttpServer::Release() {
  released_ = true;
}

std::string HeldHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(server_.Port()) + path;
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

void HeldHttpServer::Serve(int connection) {
  std::string path;
  if (!ReadRequestPath(connection, path)) {
    return;
  }
  // This is a copy, so Answer may replace the response while this connection is still sending; the
  // view below points into it.
  const Canned canned = ResponseFor(path);
  const std::string_view response = canned.Response;
  // kAll is cut down to the response size, so everything goes out in the first Send. A value of 0
  // holds back even the status line.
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
  // Reading ends at the blank line after the headers, or once 16 KiB have come without one.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestHead) {
    if (server_.Stopping()) {
      return false;
    }
    // Coming back without data leads to another look at the stop flag, so a silent client cannot
    // keep the server from stopping.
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
  // In "GET /app.ini HTTP/1.1" the first space is at 3, so the path starts at 4 and its 8
  // characters end before the space at 12.
  const std::size_t start = head.find(' ') + 1;
  path = head.substr(start, head.find(' ', start) - start);
  std::lock_guard lock(mutex_);
  ++tallies_[path].Requests;
  return true;
}

bool HeldHttpServer::Send(int connection, const std::string& path, std::string_view bytes) {
  return server_.Send(connection, bytes, [this, &path](std::size_t sent) {
    // The lock is taken only to add up the bytes, so a test can read the tallies while a send is
    // under way.
    std::lock_guard lock(mutex_);
    tallies_[path].BytesSent += sent;
  });
}

// Holds the connection until Release(); false when the client went away or the
// server stops first.
bool HeldHttpServer::WaitForRelease(int connection) const {
  while (!released_) {
    if (server_.Stopping()) {
      return false;
    }
    char byte = 0;
    // Peeking leaves the byte in the stream. A result of 0 means the client has closed the
    // connection, a negative one an error; further bytes from the client just keep the wait going.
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
