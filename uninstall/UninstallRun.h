#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What the uninstall sequence works on: the running program, and how the
// self-delete script is started. The program entry uses the running
// launcher; tests stand in a program of their own.
struct TUninstallRun {
  std::string Executable;
  std::uint32_t ProcessId = 0;
  std::function<void(const std::string& script)> StartScript;

  static TUninstallRun RunningLauncher();
};

void RunUninstall(const TUninstallRun& run);
