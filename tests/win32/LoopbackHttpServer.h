#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A web server on 127.0.0.1 that answers every request with 404 and keeps
// the paths it was asked for.
class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::string Url(const std::string& path) const;
  std::vector<std::string> Paths() const;

 private:
  void Serve();

  // Set by the listener's binding, before it.
  std::uint16_t port_ = 0;
  std::uintptr_t listener_;
  mutable std::mutex mutex_;
  std::vector<std::string> paths_;
  std::thread thread_;
};

// A loopback port that nothing listens on.
std::uint16_t RefusedPort();
