/*
 * Serves loopback connections for tests: one thread accepts, and each connection gets a thread
 * that runs the caller's function and then closes the socket. Waiting is cut into short polls, so
 * the loops notice the stop flag soon after the destructor sets it. Joining the threads then ends
 * the server.
 */
#include "tests/support/LoopbackServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "tests/support/LocalPort.h"

bool ReadySoon(int socket, short events) {
  constexpr int kStepMs = 50;
  pollfd watch{socket, events, 0};
  return poll(&watch, 1, kStepMs) > 0;
}

TLoopbackServer::TLoopbackServer(std::function<void(int connection)> serve)
    : FServe(std::move(serve)) {
  const wgqb::testsupport::TLoopbackListener listener = wgqb::testsupport::ListenOnLoopback();
  FListener = listener.Socket;
  FPort = listener.Port;
  FAcceptor = std::thread([this] { AcceptConnections(); });
}

TLoopbackServer::~TLoopbackServer() {
  FStopping = true;
  // The acceptor goes first: it alone adds to FConnections, so after this join the list no longer
  // grows while it is walked.
  FAcceptor.join();
  for (std::thread& connection : FConnections) {
    connection.join();
  }
  close(FListener);
}

void TLoopbackServer::AcceptConnections() {
  while (!FStopping) {
    if (!ReadySoon(FListener, POLLIN)) {
      continue;
    }
    const int connection = accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0) {
      ++FAccepted;
      FConnections.emplace_back([this, connection] {
        FServe(connection);
        close(connection);
      });
    }
  }
}

bool TLoopbackServer::Send(int connection, std::string_view bytes,
                           const std::function<void(std::size_t)>& sent) const {
  while (!bytes.empty() && !FStopping) {
    if (!ReadySoon(connection, POLLOUT)) {
      continue;
    }
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE; MSG_DONTWAIT
    // keeps a full buffer from blocking past a stop.
    const ssize_t part = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (part < 0 && errno == EAGAIN) {
      continue;
    }
    if (part <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(part));
    if (sent) {
      sent(static_cast<std::size_t>(part));
    }
  }
  return bytes.empty();
}
