#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where TIniFile keeps its strings: the system's private-profile functions
// where the system has them, our own reader and writer of the file's text
// elsewhere. Names and values reach a write already checked.

// The value, or defaultValue when the key is missing, cut to fit a buffer of
// bufferUnits UTF-16 units (the last one holds the NUL).
std::string ReadIniString(const std::string& fileName, std::string_view section,
                          std::string_view key, std::string_view defaultValue,
                          std::size_t bufferUnits);

// Whether the value is in the file afterwards.
bool WriteIniString(const std::string& fileName, std::string_view section, std::string_view key,
                    std::string_view value);
