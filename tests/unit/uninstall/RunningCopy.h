#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>

// A copy of a small program that sleeps, placed under the wanted file name,
// for the process searches to find.
std::filesystem::path CopySleeper(const std::filesystem::path& folder, const std::string& name);

// A child process that runs the program until it is ended; the object ends
// it, if nobody else did, and reaps it.
class RunningCopy {
 public:
  // With `user`, the process runs as that user (and group of the same id),
  // which needs root.
  explicit RunningCopy(const std::filesystem::path& program,
                       std::optional<uid_t> user = std::nullopt);
  ~RunningCopy();
  RunningCopy(const RunningCopy&) = delete;
  RunningCopy& operator=(const RunningCopy&) = delete;

  pid_t Id() const { return id_; }
  // Whether the process ends by SIGKILL within a few seconds.
  bool KilledSoon();
  // Whether the process still runs (it is no zombie either).
  bool Runs();

 private:
  pid_t id_ = 0;
  bool reaped_ = false;
};
