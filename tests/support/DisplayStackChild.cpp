/*
 * Starts programs with fork and exec and waits for them, either as a ChildProcess that a test
 * keeps or as one blocking RunProgram call. Spawn does the start for both. From then on pid_ holds
 * the state of a ChildProcess: positive while the child may still need reaping, -1 once Running or
 * Stop has collected it.
 */
#include "tests/support/DisplayStackChild.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace wgqb::testsupport {
namespace {

// The pointers borrow the strings of argv, which must outlive them unchanged; execvp needs the
// closing null.
std::vector<char*> ArgvPointers(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (const auto& arg : argv) {
    pointers.push_back(const_cast<char*>(arg.c_str()));
  }
  pointers.push_back(nullptr);
  return pointers;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void ExecChild(char* const* argv, int outputFd, int keepFd, pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // A parent that died before prctl took effect would trigger no signal, so the child compares
  // parent ids and gives up by itself.
  if (getppid() != parent) {
    _exit(127);
  }
  dup2(outputFd, STDOUT_FILENO);
  dup2(outputFd, STDERR_FILENO);
  const int devNull = open("/dev/null", O_RDONLY);
  dup2(devNull, STDIN_FILENO);
  for (int fd = 3; fd < 1024; ++fd) {
    if (fd != keepFd) {
      close(fd);
    }
  }
  execvp(argv[0], argv);
  _exit(127);
}

pid_t Spawn(const std::vector<std::string>& argv, const std::string& logPath, int keepFd) {
  const int outputFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (outputFd < 0) {
    throw std::runtime_error("cannot create " + logPath);
  }
  // Built before the fork because the vector allocates, which the child must not do.
  auto pointers = ArgvPointers(argv);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    ExecChild(pointers.data(), outputFd, keepFd, parent);
  }
  close(outputFd);
  if (pid < 0) {
    throw std::runtime_error("cannot start " + argv.front());
  }
  return pid;
}

bool Reap(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // Non-zero also covers -1, when there is no such child left to wait for.
    if (waitpid(pid, nullptr, WNOHANG) != 0) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& logPath,
                           int keepFd)
    : name_(argv.front()), logPath_(logPath), pid_(Spawn(argv, logPath, keepFd)) {}

ChildProcess::~ChildProcess() {
  Stop();
}

bool ChildProcess::Running() {
  if (pid_ <= 0) {
    return false;
  }
  if (waitpid(pid_, nullptr, WNOHANG) == 0) {
    return true;
  }
  // The pid is reaped by now and the system may reuse it, so it must not be signalled again.
  pid_ = -1;
  return false;
}

void ChildProcess::Stop() {
  if (!Running()) {
    return;
  }
  kill(pid_, SIGTERM);
  if (!Reap(pid_, std::chrono::seconds(3))) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

bool RunProgram(const std::vector<std::string>& argv) {
  const pid_t pid = Spawn(argv, "/dev/null", -1);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) {
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace wgqb::testsupport
