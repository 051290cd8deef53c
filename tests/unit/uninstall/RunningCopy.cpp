#include "tests/unit/uninstall/RunningCopy.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

std::filesystem::path CopySleeper(const std::filesystem::path& folder, const std::string& name) {
  const auto program = folder / name;
  std::filesystem::copy_file("/bin/sleep", program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  return program;
}

RunningCopy::RunningCopy(const std::filesystem::path& program, std::optional<uid_t> user) {
  std::string path = program.string();
  std::string seconds = "600";
  char* arguments[] = {path.data(), seconds.data(), nullptr};
  if (!user) {
    if (posix_spawn(&id_, path.c_str(), nullptr, nullptr, arguments, environ) != 0) {
      throw std::runtime_error("cannot start " + path);
    }
    return;
  }
  id_ = fork();
  if (id_ < 0) {
    throw std::runtime_error("cannot start " + path);
  }
  if (id_ == 0) {
    if (setgid(*user) == 0 && setuid(*user) == 0) {
      execv(path.c_str(), arguments);
    }
    _exit(127);
  }
}

RunningCopy::~RunningCopy() {
  if (!reaped_) {
    kill(id_, SIGKILL);
    waitpid(id_, nullptr, 0);
  }
}

bool RunningCopy::KilledSoon() {
  int status = 0;
  // 500 tries with pauses of 10 ms make about five seconds.
  for (int tries = 0; tries < 500 && !reaped_; ++tries) {
    reaped_ = waitpid(id_, &status, WNOHANG) == id_;
    if (!reaped_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // The status is known only to the call that reaps the child, so a later call returns false even
  // after a SIGKILL.
  return reaped_ && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// WNOWAIT leaves an ended child waitable, so that KilledSoon or the destructor can still reap it.
// With WNOHANG, si_pid stays 0 as long as the child has not ended.
bool RunningCopy::Runs() {
  siginfo_t info{};
  return !reaped_ &&
         waitid(P_PID, static_cast<id_t>(id_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}
