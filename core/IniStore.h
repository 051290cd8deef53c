#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Where the INI files keep their strings: the system's private-profile
// functions where the system has them, our own reader and writer of the
// file's text elsewhere. Names and values reach a write already checked.

// The strings of one file as they were read.
class TIniSnapshot {
 public:
  virtual ~TIniSnapshot() = default;

  // The value, or defaultValue when the key is missing, cut to fit a buffer
  // of bufferUnits UTF-16 units (the last one holds the NUL).
  virtual std::string ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue, std::size_t bufferUnits) const = 0;
};

// Reads the file once (our own reader), or leaves the reading to the system,
// which keeps the file itself.
std::unique_ptr<const TIniSnapshot> ReadIniSnapshot(const std::string& fileName);

// Whether the value is in the file afterwards.
bool WriteIniString(const std::string& fileName, std::string_view section, std::string_view key,
                    std::string_view value);
