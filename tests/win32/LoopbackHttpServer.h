#pragma once

#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <winsock2.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// One client's connection to the server, as a handler sees it.
class TServerConnection {
 public:
  TServerConnection(SOCKET socket, const std::atomic<bool>& stopping)
      : socket_(socket), stopping_(stopping) {}

  bool Send(std::string_view bytes) const;
  // Waits up to `pause`; false when the client went away or the server stops first.
  bool Pause(std::chrono::milliseconds pause) const;

 private:
  SOCKET socket_;
  const std::atomic<bool>& stopping_;
};

// A web server on 127.0.0.1 over Winsock: each connection gets its own
// thread, which reads one request and hands its path to the handler; the
// connection closes when the handler returns.
class TLoopbackHttpServer {
 public:
  using THandler = std::function<void(const std::string& path, const TServerConnection&)>;

  explicit TLoopbackHttpServer(THandler handler);
  ~TLoopbackHttpServer();
  TLoopbackHttpServer(const TLoopbackHttpServer&) = delete;
  TLoopbackHttpServer& operator=(const TLoopbackHttpServer&) = delete;

  std::string Url(const std::string& path, const std::string& scheme = "http") const;
  // An address on 127.0.0.1 where nothing listens.
  static std::string RefusingUrl(const std::string& path);

 private:
  void Accept();
  void Serve(SOCKET connection) const;

  THandler handler_;
  std::atomic<bool> stopping_ = false;
  // Set by Listen, which makes listener_.
  int port_ = 0;
  SOCKET listener_ = INVALID_SOCKET;
  std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

// The text of a response's head: the status line and the headers given, with
// Connection: close.
std::string ResponseHead(int status, const std::string& headers);
