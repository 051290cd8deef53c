#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace wgqb::testsupport {

// A process of the display stack, started with fork/exec and stopped by its own pid only.
// It dies with the test program too (parent-death signal), so a crashed test leaves nothing behind.
class ChildProcess {
 public:
  // keepFd stays open in the child (for Xvfb's -displayfd); output goes to logPath.
  ChildProcess(const std::vector<std::string>& argv, const std::string& logPath, int keepFd = -1);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();
  // SIGTERM, then SIGKILL when the process has not ended after a grace period; reaps it.
  void Stop();
  const std::string& Name() const { return name_; }
  const std::string& LogPath() const { return logPath_; }

 private:
  std::string name_;
  std::string logPath_;
  pid_t pid_ = -1;
};

// Runs a program to its end with its output discarded; true when it exits with status 0.
bool RunProgram(const std::vector<std::string>& argv);

}  // namespace wgqb::testsupport
