#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The built launcher started as a process of its own, as a user starts it:
// a copy of the program in a folder of the test's choosing. It has this
// process's environment, with `environment`'s "NAME=value" entries added or
// put in place of the inherited ones.
class LauncherProcess {
 public:
  LauncherProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& logPath,
                  const std::vector<std::string>& environment = {});
  ~LauncherProcess();
  LauncherProcess(const LauncherProcess&) = delete;
  LauncherProcess& operator=(const LauncherProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit code once the process has ended within timeout; nullopt while it
  // still runs or when a signal ended it.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  bool Running();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// The launcher's data folder under the test's XDG_DATA_HOME.
std::filesystem::path LauncherDataFolder();

// Copies the built program, with its web engine module and artwork beside it,
// into folder (made when missing, files there replaced); returns the copy.
std::filesystem::path CopyLauncherTo(const std::filesystem::path& program,
                                     const std::filesystem::path& folder);

// The visible windows whose _NET_WM_PID is pid.
std::vector<std::string> VisibleWindowsOf(pid_t pid);
