#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/DisplayStackChild.h"
#include "tests/support/DisplayStackScreen.h"
#include "tests/unit/core/TestHome.h"

// The whole text of a file (a log), empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);

struct WaylandSessionOptions {
  bool xwayland = true;
};

// A Wayland session of GNOME's compositor, started here: mutter, headless with one virtual
// monitor of 1366 x 768, in a D-Bus session and an XDG_RUNTIME_DIR of its own, with XWayland
// beside it unless left out. While it lives, the environment is what a program of such a
// session sees: WAYLAND_DISPLAY, XDG_SESSION_TYPE=wayland and GDK_BACKEND=wayland, with
// XWayland also DISPLAY and XAUTHORITY; HOME and the XDG folders point into a temporary folder.
// Each process is stopped by its own pid.
class WaylandSession {
 public:
  explicit WaylandSession(WaylandSessionOptions options = {});
  WaylandSession(const WaylandSession&) = delete;
  WaylandSession& operator=(const WaylandSession&) = delete;

  // The temporary folder: the home, the runtime folder and the processes' logs.
  const std::filesystem::path& Root() const { return home_.Root(); }
  // XWayland's screen, over a connection of its own; only in a session with XWayland.
  wgqb::testsupport::ScreenProbe& Screen() { return *screen_; }

 private:
  void PrepareEnvironment();
  void StartBus();
  void StartCompositor(const WaylandSessionOptions& options);
  void ConnectToXWayland();
  std::filesystem::path RuntimeDir() const { return Root() / "runtime"; }

  // Stopped in reverse order: the probe, the compositor, the bus, then the environment.
  TestHome home_;
  std::unique_ptr<wgqb::testsupport::ChildProcess> bus_;
  std::unique_ptr<wgqb::testsupport::ChildProcess> compositor_;
  std::unique_ptr<wgqb::testsupport::ScreenProbe> screen_;
};
