// The running executable on Linux: the link /proc/self/exe.

#include <filesystem>
#include <system_error>

#include "platform/ExecutableFile.h"

std::string RunningExecutablePath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::string ProgramFileName(const std::string& stem) {
  return stem;
}
