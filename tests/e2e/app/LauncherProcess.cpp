/*
 * Starts a launcher as a child process for the end-to-end tests and observes it from outside. The
 * constructor spawns the program with a merged environment and sends its output to a log file.
 * Running polls the child and keeps the collected exit status in status_, on which WaitForExit and
 * the destructor depend, because a child can be reaped just once. The free functions locate the
 * data folder, lay out a copy of the program with its companions, and ask xdotool for a process's
 * windows.
 */
#include "tests/e2e/app/LauncherProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

std::string NameOf(const std::string& entry) {
  return entry.substr(0, entry.find('='));
}

// Inherited entries whose name is overridden are dropped before the new ones are appended, so the
// child does not see two values for that name. With "HOME=/a" in entries, an inherited "HOME=/b"
// is left out and "HOME=/a" ends up at the back.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& entries) {
  std::vector<std::string> environment;
  for (char** inherited = environ; *inherited != nullptr; ++inherited) {
    const std::string entry = *inherited;
    const bool replaced = std::any_of(entries.begin(), entries.end(), [&](const std::string& own) {
      return NameOf(own) == NameOf(entry);
    });
    if (!replaced) {
      environment.push_back(entry);
    }
  }
  environment.insert(environment.end(), entries.begin(), entries.end());
  return environment;
}

// The pointers lead into the strings of texts, so that vector must stay alive and unchanged until
// posix_spawn has returned. The closing null marks the end of the list, as argv and envp require.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

LauncherProcess::LauncherProcess(const std::filesystem::path& program,
                                 const std::vector<std::string>& arguments,
                                 const std::filesystem::path& logPath,
                                 const std::vector<std::string>& environment) {
  std::vector<std::string> argv = {program.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers = Pointers(argv);
  std::vector<std::string> envp = EnvironmentWith(environment);
  std::vector<char*> envPointers = Pointers(envp);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // The actions run in the order they were added: stdout is already the log when stderr is
  // duplicated from it, so both share one file position and do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const int error =
      posix_spawn(&pid_, program.c_str(), &actions, nullptr, pointers.data(), envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number directly. Throwing here means the destructor does not
  // run, so no kill is tried on a process that was not started.
  if (error != 0) {
    throw std::runtime_error("cannot start " + program.string());
  }
}

LauncherProcess::~LauncherProcess() {
  // Asking Running first keeps the signal away from a child already reaped, whose number the
  // system may have given to another process.
  if (Running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool LauncherProcess::Running() {
  if (status_) {
    return false;
  }
  int status = 0;
  // WNOHANG makes waitpid return 0 while the child runs. Once it returns the pid, the child is
  // reaped and its status cannot be fetched again, hence the copy in status_.
  if (waitpid(pid_, &status, WNOHANG) != pid_) {
    return true;
  }
  status_ = status;
  return false;
}

std::optional<int> LauncherProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Running comes first in the condition, so even a zero timeout polls the child once.
  while (Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!status_ || !WIFEXITED(*status_)) {
    return std::nullopt;
  }
  return WEXITSTATUS(*status_);
}

std::filesystem::path LauncherDataFolder() {
  return std::filesystem::path(std::getenv("XDG_DATA_HOME")) / std::filesystem::path(u8"星樂") /
         "wgqb";
}

std::filesystem::path CopyLauncherTo(const std::filesystem::path& program,
                                     const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const fs::path built = program.parent_path();
  fs::create_directories(folder);
  fs::copy_file(program, folder / "wgqb", fs::copy_options::overwrite_existing);
  fs::copy_file(built / "wgqb-webengine.so", folder / "wgqb-webengine.so",
                fs::copy_options::overwrite_existing);
  fs::copy(built / "Skin", folder / "Skin",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return folder / "wgqb";
}

std::vector<std::string> VisibleWindowsOf(pid_t pid) {
  const std::string command =
      "xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> output(popen(command.c_str(), "r"), pclose);
  std::vector<std::string> windows;
  if (!output) {
    return windows;
  }
  char line[64];
  while (std::fgets(line, sizeof line, output.get()) != nullptr) {
    std::string id(line);
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) {
      id.pop_back();
    }
    if (!id.empty()) {
      windows.push_back(id);
    }
  }
  return windows;
}
