#include "platform/ProcessStart.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Debug.h"

// Here a detached program starts in a new session, with standard input, output
// and error on /dev/null and every other descriptor closed; a script runs with
// /bin/sh under SCHED_IDLE.

extern char** environ;

namespace {

class TSpawnActions {
 public:
  TSpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~TSpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  TSpawnActions(const TSpawnActions&) = delete;
  TSpawnActions& operator=(const TSpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

class TSpawnAttributes {
 public:
  TSpawnAttributes() { posix_spawnattr_init(&attributes_); }
  ~TSpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  TSpawnAttributes(const TSpawnAttributes&) = delete;
  TSpawnAttributes& operator=(const TSpawnAttributes&) = delete;
  posix_spawnattr_t* get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// The child starts afresh: no blocked signals and no ignored ones, whatever
// the starting thread had set up.
short ResetSignals(posix_spawnattr_t* attributes) {
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(attributes, &none);
  posix_spawnattr_setsigdefault(attributes, &all);
  return POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
}

// From now on the process runs only when nothing else wants the processor.
// Spawn attributes know no SCHED_IDLE, so the parent sets it; what the child
// starts after that inherits it.
void LowerToIdle(pid_t child) {
  const sched_param parameters{};
  sched_setscheduler(child, SCHED_IDLE, &parameters);
}

bool Start(const std::string& path, const std::vector<std::string>& arguments, bool lowest) {
  TSpawnActions actions;
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
  TSpawnAttributes attributes;
  posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSID | ResetSignals(attributes.get()));

  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  if (const int error =
          posix_spawn(&child, path.c_str(), actions.get(), attributes.get(), argv.data(), environ);
      error != 0) {
    dbgln_if(DebugArea::Shell, "cannot start ", path, ": ", std::strerror(error));
    return false;
  }
  if (lowest) {
    LowerToIdle(child);
  }
  return true;
}

}  // namespace

bool StartDetachedProgram(const std::filesystem::path& program) {
  return Start(program.string(), {}, false);
}

bool StartUpdateInstaller(const std::filesystem::path& installer) {
  return StartDetachedProgram(installer);
}

bool StartDetachedScript(const std::filesystem::path& script) {
  return Start("/bin/sh", {script.string()}, true);
}
