/*
 * Builds a private X11 desktop for tests out of child processes, each waited for before the next
 * one starts. The programs take their settings from the test process's environment, so folders and
 * variables are set before the programs that need them, and DISPLAY once the server has reported
 * its number. Readiness of the later programs is judged by effects such as a socket or an owned X
 * selection, polled through WaitUntil. Teardown runs in reverse order, after a failed start as
 * well as at the end.
 */
#include "tests/support/DisplayStack.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>

namespace wgqb::testsupport {
namespace {

// Applies to each program separately, so starting the whole stack may take longer than this.
constexpr auto kStartTimeout = std::chrono::seconds(15);

std::filesystem::path MakeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "wgqb-display-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern must be writable and afterwards holds the real
  // path.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder");
  }
  return pattern;
}

// Reads the display number that Xvfb writes to -displayfd once it accepts connections.
std::string ReadDisplayNumber(int fd, std::chrono::milliseconds timeout) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The number can arrive in pieces, "1" and then "07\n" for 107, so reading goes on to the line
  // end. The deadline is fixed beforehand, so a piece does not extend the wait.
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd entry{fd, POLLIN, 0};
    // The remaining time is tested first because poll takes a negative timeout as "wait forever".
    if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
      throw std::runtime_error("Xvfb did not report its display");
    }
    char buffer[32];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) {
      throw std::runtime_error("Xvfb ended before it was ready");
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text.substr(0, text.find('\n'));
}

class Pipe {
 public:
  Pipe() {
    if (pipe(fds_) != 0) {
      throw std::runtime_error("cannot create a pipe");
    }
  }
  ~Pipe() {
    close(fds_[0]);
    close(fds_[1]);
  }
  // A copy would close the same two descriptors a second time.
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int ReadEnd() const { return fds_[0]; }
  int WriteEnd() const { return fds_[1]; }

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace

// Sets variables of the test process for the stack's life and puts the old values back after.
class DisplayStack::Environment {
 public:
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void Set(const std::string& name, const std::string& value) {
    Save(name);
    setenv(name.c_str(), value.c_str(), 1);
  }
  void Unset(const std::string& name) {
    Save(name);
    unsetenv(name.c_str());
  }

 private:
  void Save(const std::string& name) {
    // Only the first change of a name records its old value; a later one would save the stack's
    // own value and restore that.
    if (saved_.count(name) != 0) {
      return;
    }
    const char* value = std::getenv(name.c_str());
    // The text is copied because a later setenv may invalidate getenv's pointer. An empty optional
    // means the variable was not set, which differs from set but empty.
    saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

DisplayStack::DisplayStack(DisplayStackOptions options)
    : root_(MakeTemporaryFolder()), environment_(std::make_unique<Environment>()) {
  try {
    CreateFolders();
    environment_->Set("GDK_SCALE", std::to_string(options.scale));
    if (options.sessionBus) {
      StartSessionBus();
    }
    StartServer(options);
    StartWindowManager();
    if (options.compositor) {
      StartCompositor();
    }
    if (options.tray) {
      StartTray();
    }
  } catch (...) {
    // A constructor that throws never reaches the destructor, so the temporary folder would stay
    // behind without this call.
    Shutdown();
    throw;
  }
}

DisplayStack::~DisplayStack() {
  Shutdown();
}

// Works on a half-built stack, since resetting an empty pointer does nothing. Clients go before
// the server they are connected to, and the folder goes last because it holds the logs and the bus
// socket. The error_code form of remove_all keeps a failed removal from throwing out of the
// destructor.
void DisplayStack::Shutdown() {
  tray_.reset();
  compositor_.reset();
  windowManager_.reset();
  screen_.reset();
  server_.reset();
  sessionBus_.reset();
  environment_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void DisplayStack::CreateFolders() {
  const auto home = root_ / "home";
  const std::map<std::string, std::filesystem::path> folders{
      {"HOME", home},
      {"XDG_CONFIG_HOME", home / ".config"},
      {"XDG_DATA_HOME", home / ".local/share"},
      {"XDG_CACHE_HOME", home / ".cache"},
      {"XDG_STATE_HOME", home / ".local/state"},
      {"XDG_RUNTIME_DIR", root_ / "runtime"},
  };
  for (const auto& [name, folder] : folders) {
    std::filesystem::create_directories(folder);
    environment_->Set(name, folder.string());
  }
  // The XDG rules require the runtime folder to be accessible to its owner only, mode 0700.
  std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
  // Writes go to the first data folder; the system ones stay readable for themes and schemas.
  const auto systemData = root_ / "share";
  std::filesystem::create_directories(systemData);
  environment_->Set("XDG_DATA_DIRS", systemData.string() + ":/usr/local/share:/usr/share");
  environment_->Set("GDK_BACKEND", "x11");
  environment_->Set("NO_AT_BRIDGE", "1");
  environment_->Unset("WAYLAND_DISPLAY");
}

void DisplayStack::StartServer(const DisplayStackOptions& options) {
  Pipe numberPipe;
  const std::string screen =
      std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
  // The write end is named in the arguments and also passed as the descriptor to keep open, so the
  // number Xvfb is given is valid in the child.
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(numberPipe.WriteEnd()),
                               "-screen", "0", screen, "-nolisten", "tcp", "-ac", "-noreset"},
      (root_ / "Xvfb.log").string(), numberPipe.WriteEnd());
  displayName_ = ":" + ReadDisplayNumber(numberPipe.ReadEnd(), kStartTimeout);
  environment_->Set("DISPLAY", displayName_);
  screen_ = std::make_unique<ScreenProbe>(displayName_);
}

// Where a desktop session's bus listens: "bus" in the runtime folder.
void DisplayStack::StartSessionBus() {
  const auto socket = root_ / "runtime/bus";
  const std::string address = "unix:path=" + socket.string();
  sessionBus_ =
      Start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address},
            "dbus-daemon.log", [&] { return std::filesystem::exists(socket); });
  // Programs started from here on inherit the address; it is set only once the socket exists.
  environment_->Set("DBUS_SESSION_BUS_ADDRESS", address);
}

void DisplayStack::StartWindowManager() {
  windowManager_ = Start({"openbox", "--sm-disable"}, "openbox.log", [this] {
    return screen_->WindowManagerRunning() &&
           screen_->WindowManagerFramesNewWindow(std::chrono::milliseconds(500));
  });
}

void DisplayStack::StartCompositor() {
  if (compositor_) {
    return;
  }
  compositor_ = Start({"xcompmgr"}, "xcompmgr.log",
                      [this] { return screen_->SelectionOwned("_NET_WM_CM_S0"); });
}

void DisplayStack::StopCompositor() {
  compositor_.reset();
  // The server may drop the selection slightly after the process ends, so the wait lets callers
  // see a screen without a compositor.
  WaitUntil([this] { return !screen_->SelectionOwned("_NET_WM_CM_S0"); });
}

void DisplayStack::StartTray(std::optional<int> fixedWidth) {
  // A running tray keeps its width; a new fixedWidth takes effect only after StopTray.
  if (tray_) {
    return;
  }
  std::vector<std::string> argv = {"trayer", "--edge", "bottom", "--align", "right"};
  if (fixedWidth) {
    argv.insert(argv.end(), {"--widthtype", "pixel", "--width", std::to_string(*fixedWidth)});
  } else {
    argv.insert(argv.end(), {"--widthtype", "request"});
  }
  argv.insert(argv.end(), {"--height", "24", "--SetDockType", "true", "--SetPartialStrut", "true",
                           "--transparent", "false", "--tint", "0x404040", "--expand", "true"});
  // Owning the selection is not enough: the panel must also have reserved its strip. On a 768
  // pixel screen, a 24 pixel strip leaves a work area of 744.
  tray_ = Start(argv, "trayer.log", [this] {
    return screen_->SelectionOwned("_NET_SYSTEM_TRAY_S0") &&
           screen_->WorkArea().height < screen_->ScreenSize().height;
  });
}

void DisplayStack::StopTray() {
  tray_.reset();
  WaitUntil([this] { return !screen_->SelectionOwned("_NET_SYSTEM_TRAY_S0"); });
}

std::unique_ptr<ChildProcess> DisplayStack::Start(const std::vector<std::string>& argv,
                                                  const std::string& logName,
                                                  const std::function<bool()>& ready) {
  auto process = std::make_unique<ChildProcess>(argv, (root_ / logName).string());
  // The wait also ends when the process dies, so a crash is reported at once instead of after the
  // full timeout. The second Running test then rejects a dead process even if ready holds. On a
  // throw, the local pointer destroys the ChildProcess.
  if (!WaitUntil([&] { return ready() || !process->Running(); }, kStartTimeout) ||
      !process->Running()) {
    throw std::runtime_error(argv.front() + " did not get ready; see " + process->LogPath());
  }
  return process;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               const std::function<void()>& idle) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the deadline, so even a zero timeout checks it once.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    if (idle) {
      idle();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

namespace {

std::unique_ptr<DisplayStack>& SharedStack() {
  static std::unique_ptr<DisplayStack> stack;
  return stack;
}

}  // namespace

void DisplayStackTest::SetUpTestSuite() {
  SetUpTestSuite(DisplayStackOptions{});
}

void DisplayStackTest::SetUpTestSuite(const DisplayStackOptions& options) {
  // The first caller's options win; later ones are ignored while the shared stack exists.
  if (!SharedStack()) {
    SharedStack() = std::make_unique<DisplayStack>(options);
  }
}

DisplayStack& DisplayStackTest::Stack() {
  // Starts a default stack if no suite has started one, so the dereference below is valid.
  SetUpTestSuite();
  return *SharedStack();
}

}  // namespace wgqb::testsupport
