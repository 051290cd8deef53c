#pragma once

#include <filesystem>
#include <string>

// The program keeps paths as UTF-8 text. std::filesystem takes a narrow
// string as text in the system's ANSI code page on Windows (as UTF-8 on
// Linux), so paths go through these two on their way in and out.

inline std::filesystem::path PathFromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}
