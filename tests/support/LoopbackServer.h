#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

// Whether a socket is ready for `events` (POLLIN, POLLOUT) within 50 ms: the
// step of every wait of a test server, which checks between steps whether it
// is stopping.
bool ReadySoon(int socket, short events);

// A TCP server on 127.0.0.1 that serves each connection on a thread of its
// own and closes it when `serve` returns. Destroying it stops it: Stopping()
// turns true, and it waits for every connection's `serve` to return, so a
// waiting `serve` must watch Stopping(). Its owner should declare it last,
// so that it stops before what `serve` uses is gone.
class TLoopbackServer {
 public:
  explicit TLoopbackServer(std::function<void(int connection)> serve);
  ~TLoopbackServer();
  TLoopbackServer(const TLoopbackServer&) = delete;
  TLoopbackServer& operator=(const TLoopbackServer&) = delete;

  int Port() const { return FPort; }
  bool Stopping() const { return FStopping; }
  // Connections accepted so far.
  int Connections() const { return FAccepted; }
  // Sends all of bytes, telling `sent` of each part that went out; false when
  // the client went away or the server stops first.
  bool Send(int connection, std::string_view bytes,
            const std::function<void(std::size_t)>& sent = {}) const;

 private:
  void AcceptConnections();

  const std::function<void(int connection)> FServe;
  int FListener = -1;
  int FPort = 0;
  std::atomic<bool> FStopping = false;
  std::atomic<int> FAccepted = 0;
  std::vector<std::thread> FConnections;
  std::thread FAcceptor;
};
