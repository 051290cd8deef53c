#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// Reads a growing log file in order: each find looks only past the end of the previous match,
// so a line that an earlier step caused never satisfies a later one.
class LogCursor {
 public:
  explicit LogCursor(std::filesystem::path path) : path_(std::move(path)) {}

  // True when text occurs after the previous match; the cursor then moves past it.
  bool Find(const std::string& text);

 private:
  std::filesystem::path path_;
  std::size_t offset_ = 0;
};
