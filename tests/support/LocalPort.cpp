/*
 * Finds and opens TCP ports on 127.0.0.1. Both functions bind to port 0, which makes the kernel
 * choose a free one, and read the choice back with getsockname.
 */
#include "tests/support/LocalPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace wgqb::testsupport {

int UnusedLocalPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  // Closing gives the port back, so nothing reserves it for the caller.
  close(fd);
  return ntohs(address.sin_port);
}

TLoopbackListener ListenOnLoopback() {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listener >= 0) {
      close(listener);
    }
    throw std::runtime_error("nothing can listen on 127.0.0.1");
  }
  // Connections can queue from listen on, so a client may connect before the first accept.
  return {listener, ntohs(address.sin_port)};
}

}  // namespace wgqb::testsupport
