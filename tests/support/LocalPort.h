#pragma once

namespace wgqb::testsupport {

// A port on 127.0.0.1 that nothing listens on: bound once by the system's
// choice and released again.
int UnusedLocalPort();

struct TLoopbackListener {
  int Socket = -1;
  int Port = 0;
};

// A socket listening on 127.0.0.1 at a port of the system's choice; throws
// std::runtime_error when there is none.
TLoopbackListener ListenOnLoopback();

}  // namespace wgqb::testsupport
