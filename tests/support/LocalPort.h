#pragma once

namespace wgqb::testsupport {

// A port on 127.0.0.1 that nothing listens on: bound once by the system's
// choice and released again.
int UnusedLocalPort();

}  // namespace wgqb::testsupport
