#include "tests/win32/LoopbackHttpServer.h"

#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <winsock2.h>

#include <string_view>

namespace {

struct WinsockScope {
  WinsockScope() {
    WSADATA data{};
    WSAStartup(MAKEWORD(2, 2), &data);
  }
};

SOCKET BoundListener(std::uint16_t& port) {
  static const WinsockScope winsock;
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  int length = sizeof(address);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return listener;
}

std::string RequestPath(SOCKET connection) {
  std::string request;
  char buffer[2048];
  while (request.find("\r\n\r\n") == std::string::npos) {
    const int received = recv(connection, buffer, sizeof(buffer), 0);
    if (received <= 0) {
      break;
    }
    request.append(buffer, static_cast<std::size_t>(received));
  }
  const std::size_t start = request.find(' ');
  const std::size_t end = request.find(' ', start + 1);
  return start == std::string::npos || end == std::string::npos
             ? std::string()
             : request.substr(start + 1, end - start - 1);
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() : listener_(BoundListener(port_)) {
  listen(listener_, SOMAXCONN);
  thread_ = std::thread(&LoopbackHttpServer::Serve, this);
}

LoopbackHttpServer::~LoopbackHttpServer() {
  closesocket(listener_);
  thread_.join();
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttpServer::Paths() const {
  const std::lock_guard lock(mutex_);
  return paths_;
}

void LoopbackHttpServer::Serve() {
  constexpr std::string_view kResponse =
      "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n"
      "Connection: close\r\n\r\nnot found";
  for (;;) {
    const SOCKET connection = accept(listener_, nullptr, nullptr);
    if (connection == INVALID_SOCKET) {
      return;
    }
    const std::string path = RequestPath(connection);
    {
      const std::lock_guard lock(mutex_);
      paths_.push_back(path);
    }
    send(connection, kResponse.data(), static_cast<int>(kResponse.size()), 0);
    shutdown(connection, SD_SEND);
    closesocket(connection);
  }
}

std::uint16_t RefusedPort() {
  std::uint16_t port = 0;
  closesocket(BoundListener(port));
  return port;
}
