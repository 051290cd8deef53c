/*
 * Runs the demo site as a child process and learns its port from a file. The constructor spawns
 * the child and polls for that file. Afterwards pid_ tells whether a child is left to end, and
 * Stop, which the destructor also calls, ends and reaps it.
 */
#include "tests/e2e/windows/DemoSiteProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace {

// Polls for about 5 seconds (100 tries, 50 ms apart). Gives -1 if the child has ended, which also
// reaps it, and 0 on timeout.
int WaitForPort(const std::filesystem::path& portFile, pid_t pid) {
  using namespace std::chrono_literals;
  for (int attempt = 0; attempt < 100; ++attempt) {
    int port = 0;
    if (std::ifstream(portFile) >> port) {
      return port;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      return -1;
    }
    std::this_thread::sleep_for(50ms);
  }
  return 0;
}

}  // namespace

DemoSiteProcess::DemoSiteProcess(const std::filesystem::path& folder,
                                 std::vector<std::string> extraArguments)
    : log_(folder / "site.log") {
  std::filesystem::create_directories(folder);
  const auto portFile = folder / "site.port";
  // A port left by an earlier run would be taken for the new child's.
  std::filesystem::remove(portFile);
  std::vector<std::string> arguments = {WGQB_DEMOSITE, "--port", "0", "--port-file",
                                        portFile,      "--log",  log_};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  std::vector<char*> argv;
  // The pointers lead into arguments, which must stay unchanged until the spawn.
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const int failed = posix_spawn(&pid_, WGQB_DEMOSITE, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    pid_ = -1;
    return;
  }
  port_ = WaitForPort(portFile, pid_);
  // Already reaped, so the pid must not be signalled again. A timeout keeps pid_ for Stop.
  if (port_ < 0) {
    pid_ = -1;
  }
}

DemoSiteProcess::~DemoSiteProcess() {
  Stop();
}

std::string DemoSiteProcess::Origin() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::string DemoSiteProcess::Log() const {
  std::ifstream file(log_);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int DemoSiteProcess::Stop() {
  if (pid_ <= 0) {
    return -1;
  }
  kill(pid_, SIGTERM);
  int status = -1;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  port_ = 0;
  return status;
}
