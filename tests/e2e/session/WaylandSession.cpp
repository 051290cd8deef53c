/*
 * Brings up a private Wayland session step by step: environment, D-Bus daemon, mutter and, when
 * asked for, a connection to XWayland. Each process or connection is given up to kStartTimeout to
 * become ready; otherwise the step throws a runtime_error naming the log or the display. The order
 * matters, because each step publishes through home_ the variables that the next process or step
 * reads.
 */
#include "tests/e2e/session/WaylandSession.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "tests/support/DisplayStack.h"

namespace {

namespace fs = std::filesystem;
using wgqb::testsupport::ChildProcess;
using wgqb::testsupport::WaitUntil;

// A loaded machine may take a while to bring up the compositor and XWayland.
constexpr auto kStartTimeout = std::chrono::seconds(30);
constexpr char kWaylandDisplay[] = "wayland-wgqb";

// The X display that mutter gives XWayland, as its log announces it.
std::optional<std::string> AnnouncedXDisplay(const fs::path& log) {
  // Static, so that the expression is compiled once although this function is polled while mutter
  // starts. The group captures just the display, such as ":1".
  static const std::regex announcement("Using public X11 display (:[0-9]+)");
  std::smatch match;
  const std::string text = ReadText(log);
  if (!std::regex_search(text, match, announcement)) {
    return std::nullopt;
  }
  return match[1].str();
}

// The XAUTHORITY file that mutter writes into the runtime folder for XWayland's clients.
std::optional<fs::path> XAuthorityFile(const fs::path& runtimeDir) {
  // Only the start of the file's name is fixed, so it is found by prefix. The iterator throws if
  // the folder is missing, so PrepareEnvironment has to have run.
  for (const auto& entry : fs::directory_iterator(runtimeDir)) {
    if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth.")) {
      return entry.path();
    }
  }
  return std::nullopt;
}

}  // namespace

std::string ReadText(const fs::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  // For an unreadable or empty file this inserts nothing and the result stays an empty string, so
  // a log may be polled before it exists.
  text << file.rdbuf();
  return text.str();
}

WaylandSession::WaylandSession(WaylandSessionOptions options) {
  PrepareEnvironment();
  StartBus();
  StartCompositor(options);
  if (options.xwayland) {
    ConnectToXWayland();
  }
}

void WaylandSession::PrepareEnvironment() {
  fs::create_directories(RuntimeDir());
  // Mode 0700, as the XDG specification requires of a runtime folder.
  fs::permissions(RuntimeDir(), fs::perms::owner_all);
  home_.Set("XDG_RUNTIME_DIR", RuntimeDir().string());
  // The compositor reads its settings' schemas, and GTK its themes, from the system folders.
  home_.Set("XDG_DATA_DIRS", home_.SystemData().string() + ":/usr/local/share:/usr/share");
  home_.Set("NO_AT_BRIDGE", "1");
  // Values inherited from the session that runs the tests would lead mutter and its clients to the
  // outer display and bus. The later steps set again those that apply here.
  for (const char* name : {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "GDK_BACKEND", "GDK_SCALE",
                           "DBUS_SESSION_BUS_ADDRESS"}) {
    home_.Set(name, std::nullopt);
  }
}

void WaylandSession::StartBus() {
  const fs::path socket = Root() / "bus";
  const std::string address = "unix:path=" + socket.string();
  // With --nofork the daemon stays the direct child, so Running() and the child's pid refer to the
  // daemon itself.
  bus_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                               "--address=" + address},
      (Root() / "dbus-daemon.log").string());
  // The wait also ends when the daemon exits, which avoids sitting out the full timeout. Running()
  // is therefore asked again afterwards, to tell a ready daemon from a dead one.
  if (!WaitUntil([&] { return fs::exists(socket) || !bus_->Running(); }, kStartTimeout) ||
      !bus_->Running()) {
    throw std::runtime_error("dbus-daemon did not start; see " + bus_->LogPath());
  }
  home_.Set("DBUS_SESSION_BUS_ADDRESS", address);
}

void WaylandSession::StartCompositor(const WaylandSessionOptions& options) {
  std::vector<std::string> argv = {
      "mutter",   "--wayland",         "--headless",   "--virtual-monitor",
      "1366x768", "--wayland-display", kWaylandDisplay};
  if (!options.xwayland) {
    argv.push_back("--no-x11");
  }
  const fs::path log = Root() / "mutter.log";
  compositor_ = std::make_unique<ChildProcess>(argv, log.string());
  // With XWayland the socket alone is not enough: the announced display and the authority file
  // must be there too, since both optionals are dereferenced below.
  const auto ready = [&] {
    return fs::exists(RuntimeDir() / kWaylandDisplay) &&
           (!options.xwayland || (AnnouncedXDisplay(log) && XAuthorityFile(RuntimeDir())));
  };
  if (!WaitUntil([&] { return ready() || !compositor_->Running(); }, kStartTimeout) ||
      !compositor_->Running()) {
    throw std::runtime_error("mutter did not get ready; see " + log.string());
  }
  home_.Set("WAYLAND_DISPLAY", kWaylandDisplay);
  home_.Set("XDG_SESSION_TYPE", "wayland");
  home_.Set("GDK_BACKEND", "wayland");
  if (options.xwayland) {
    home_.Set("DISPLAY", *AnnouncedXDisplay(log));
    home_.Set("XAUTHORITY", XAuthorityFile(RuntimeDir())->string());
  }
}

void WaylandSession::ConnectToXWayland() {
  // DISPLAY is set only by StartCompositor with XWayland on. Without it getenv would return null,
  // which a std::string cannot be built from, so the constructor calls this only when
  // options.xwayland is set.
  const std::string display = std::getenv("DISPLAY");
  const auto connected = [&] {
    try {
      // The probe throws while the display cannot be opened yet; the catch turns that into another
      // try until the timeout.
      screen_ = std::make_unique<wgqb::testsupport::ScreenProbe>(display);
      return true;
    } catch (const std::runtime_error&) {
      return false;
    }
  };
  // The window manager is asked about only after the first wait has succeeded, so screen_ is set
  // by the time it is dereferenced.
  if (!WaitUntil(connected, kStartTimeout) ||
      !WaitUntil([&] { return screen_->WindowManagerRunning(); }, kStartTimeout)) {
    throw std::runtime_error("XWayland did not get ready on " + display);
  }
}
