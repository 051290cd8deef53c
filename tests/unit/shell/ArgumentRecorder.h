#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A program that stands in for one the code under test starts: a shell script
// that writes the arguments it received (its own path first) to a record file.
class ArgumentRecorder {
 public:
  ArgumentRecorder(std::filesystem::path program, std::filesystem::path record);

  const std::filesystem::path& Program() const { return program_; }
  // The arguments of the first start, once the record is there.
  std::optional<std::vector<std::string>> WaitForArguments(
      std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  bool WasStarted() const;

 private:
  std::filesystem::path program_;
  std::filesystem::path record_;
};
