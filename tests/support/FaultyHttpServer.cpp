/*
 * Answers each connection on a loopback port with one chosen fault. FServer hands a connection to
 * Serve, which reads the request head and then sends, holds or breaks off the answer according to
 * FFault. The waiting loops also watch for the client leaving and the server stopping, so that a
 * held connection ends early.
 */
#include "tests/support/FaultyHttpServer.h"

#include <poll.h>
#include <sys/socket.h>

#include <cstdio>

namespace {

using namespace std::chrono_literals;

// Longer than any client here waits.
constexpr std::chrono::milliseconds kForever = 1h;
constexpr std::size_t kMaxRequestHead = 16 * 1024;

// Whether the client has closed its side (or reset the connection).
bool ClientLeft(int connection) {
  char byte = 0;
  // The peek leaves request bytes in place. Asking ReadySoon first matters, as recv would also
  // return -1 when there is simply nothing to read.
  return ReadySoon(connection, POLLIN) && recv(connection, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
}

// Each entry in fields must bring its own line end, because the next header follows directly.
std::string Head(const std::string& status, const std::string& fields) {
  return "HTTP/1.1 " + status + "\r\n" + fields + "Connection: close\r\n\r\n";
}

std::string SizedHead(const std::string& status, const std::string& type, std::size_t length) {
  return Head(status,
              "Content-Type: " + type + "\r\nContent-Length: " + std::to_string(length) + "\r\n");
}

std::string ChunkSize(std::size_t size) {
  char hex[32];
  // Chunk sizes are hexadecimal: 26 bytes give 1a.
  std::snprintf(hex, sizeof hex, "%zx\r\n", size);
  return hex;
}

}  // namespace

// FServer is declared last, so the members that its handler reads through Serve are set before it
// starts and outlive it.
TFaultyHttpServer::TFaultyHttpServer(THttpFault fault, std::string body,
                                     std::chrono::milliseconds tricklePause,
                                     std::string contentType)
    : FFault(fault),
      FBody(std::move(body)),
      FTricklePause(tricklePause),
      FContentType(std::move(contentType)) {}

std::string TFaultyHttpServer::Url(const std::string& path, const std::string& scheme) const {
  return scheme + "://127.0.0.1:" + std::to_string(FServer.Port()) + path;
}

void TFaultyHttpServer::Serve(int connection) {
  const std::string path = ReadRequestPath(connection);
  // Silent holds the connection even without a readable request; the other faults need one.
  if (path.empty() && FFault != THttpFault::Silent) {
    return;
  }
  switch (FFault) {
    case THttpFault::Silent:
      Pause(connection, kForever);
      return;
    case THttpFault::HeadersThenSilence:
      if (Send(connection, SizedHead("200 OK", FContentType, FBody.size()))) {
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
      Send(connection, Head("200 OK", "Content-Type: " + FContentType + "\r\n") + FBody);
      return;
    case THttpFault::ShortOfContentLength:
      Send(connection, SizedHead("200 OK", FContentType, FBody.size() + 1) + FBody);
      return;
    case THttpFault::ClosedMidBody:
      // For the body abcdef the size line says 6, but only abc follows, without the chunk of size
      // 0 that ends a chunked body.
      Send(connection,
           Head("200 OK", "Content-Type: " + FContentType + "\r\nTransfer-Encoding: chunked\r\n") +
               ChunkSize(FBody.size()) + FBody.substr(0, FBody.size() / 2));
      return;
    case THttpFault::NotFound:
      Send(connection, SizedHead("404 Not Found", FContentType, FBody.size()) + FBody);
      return;
    case THttpFault::ServerError:
      Send(connection, SizedHead("500 Internal Server Error", FContentType, FBody.size()) + FBody);
      return;
  }
}

// The path of the request; empty when the client went away before its
// request head was whole, or sent something that is no HTTP request.
std::string TFaultyHttpServer::ReadRequestPath(int connection) const {
  std::string head;
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestHead) {
    if (FServer.Stopping()) {
      return {};
    }
    if (!ReadySoon(connection, POLLIN)) {
      continue;
    }
    char buffer[1024];
    const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) {
      return {};
    }
    head.append(buffer, static_cast<std::size_t>(got));
  }
  // In GET /a HTTP/1.1 the spaces are at 3 and 6, so 2 characters from 4 on give /a.
  const std::size_t start = head.find(' ');
  const std::size_t end = head.find(' ', start + 1);
  if (start == std::string::npos || end == std::string::npos) {
    return {};
  }
  return head.substr(start + 1, end - start - 1);
}

bool TFaultyHttpServer::Send(int connection, std::string_view bytes) const {
  return FServer.Send(connection, bytes);
}

// A pause of 0 returns true at once, without checking the client.
bool TFaultyHttpServer::Pause(int connection, std::chrono::milliseconds pause) const {
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < pause) {
    if (FServer.Stopping() || ClientLeft(connection)) {
      return false;
    }
  }
  return true;
}

void TFaultyHttpServer::Trickle(int connection) const {
  if (!Send(connection, SizedHead("200 OK", FContentType, FBody.size()))) {
    return;
  }
  // With 20 bytes and a pause of 100 ms the answer takes at least 2 s although data keeps
  // arriving, which a limit on single reads would not notice.
  for (const char byte : FBody) {
    if (!Pause(connection, FTricklePause) || !Send(connection, std::string_view(&byte, 1))) {
      return;
    }
  }
}
