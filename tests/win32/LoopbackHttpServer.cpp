#include "tests/win32/LoopbackHttpServer.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Winsock for as long as any server lives.
class TWinsock {
 public:
  TWinsock() {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
      throw std::runtime_error("no Winsock");
    }
  }
  ~TWinsock() { WSACleanup(); }
  TWinsock(const TWinsock&) = delete;
  TWinsock& operator=(const TWinsock&) = delete;
};

void UseWinsock() {
  static const TWinsock winsock;
}

// A socket listening on a free port of 127.0.0.1, and that port.
SOCKET Listen(int& port) {
  UseWinsock();
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  if (listener == INVALID_SOCKET ||
      bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, SOMAXCONN) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port = ntohs(address.sin_port);
  return listener;
}

// Whether the socket is readable (or writable) within `wait` microseconds.
bool Ready(SOCKET socket, long wait, bool forWriting = false) {
  fd_set ready;
  FD_ZERO(&ready);
  FD_SET(socket, &ready);
  timeval timeout{0, wait};
  return select(0, forWriting ? nullptr : &ready, forWriting ? &ready : nullptr, nullptr,
                &timeout) > 0;
}

// Until the socket is ready; false when the server stops first. Nothing
// blocks for longer, so a stopping server never waits for its own threads.
bool AwaitReady(SOCKET socket, const std::atomic<bool>& stopping, bool forWriting = false) {
  while (!stopping) {
    if (Ready(socket, 50000, forWriting)) {
      return true;
    }
  }
  return false;
}

// The path of the request's line "GET /path HTTP/1.1"; the rest is skipped.
std::string ReadRequestPath(SOCKET connection, const std::atomic<bool>& stopping) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    if (!AwaitReady(connection, stopping)) {
      return {};
    }
    const int got = recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) {
      return {};
    }
    request.append(buffer, static_cast<std::size_t>(got));
  }
  const std::size_t start = request.find(' ') + 1;
  return request.substr(start, request.find(' ', start) - start);
}

}  // namespace

// The socket does not block: a client that stops reading cannot hold the server.
bool TServerConnection::Send(std::string_view bytes) const {
  while (!bytes.empty()) {
    if (!AwaitReady(socket_, stopping_, true)) {
      return false;
    }
    const int sent = send(socket_, bytes.data(),
                          static_cast<int>(std::min<std::size_t>(bytes.size(), 65536)), 0);
    if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
      continue;
    }
    if (sent <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool TServerConnection::Pause(std::chrono::milliseconds pause) const {
  const auto end = std::chrono::steady_clock::now() + pause;
  while (!stopping_) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return true;
    }
    char byte = 0;
    // Readable with nothing to read: the client closed its end.
    if (Ready(socket_, static_cast<long>(std::min<long long>(left.count(), 50000))) &&
        recv(socket_, &byte, 1, MSG_PEEK) <= 0) {
      return false;
    }
  }
  return false;
}

TLoopbackHttpServer::TLoopbackHttpServer(THandler handler)
    : handler_(std::move(handler)), listener_(Listen(port_)), acceptor_([this] { Accept(); }) {}

TLoopbackHttpServer::~TLoopbackHttpServer() {
  stopping_ = true;
  acceptor_.join();
  closesocket(listener_);
  for (std::thread& connection : connections_) {
    connection.join();
  }
}

void TLoopbackHttpServer::Accept() {
  while (AwaitReady(listener_, stopping_)) {
    const SOCKET connection = accept(listener_, nullptr, nullptr);
    if (connection == INVALID_SOCKET) {
      return;
    }
    u_long nonBlocking = 1;
    ioctlsocket(connection, FIONBIO, &nonBlocking);
    const std::lock_guard lock(mutex_);
    connections_.emplace_back([this, connection] { Serve(connection); });
  }
}

void TLoopbackHttpServer::Serve(SOCKET connection) const {
  const std::string path = ReadRequestPath(connection, stopping_);
  if (!path.empty()) {
    handler_(path, TServerConnection(connection, stopping_));
  }
  shutdown(connection, SD_BOTH);
  closesocket(connection);
}

std::string TLoopbackHttpServer::Url(const std::string& path, const std::string& scheme) const {
  return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::string TLoopbackHttpServer::RefusingUrl(const std::string& path) {
  int port = 0;
  closesocket(Listen(port));
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

std::string ResponseHead(int status, const std::string& headers) {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\n" + headers + "Connection: close\r\n\r\n";
}
