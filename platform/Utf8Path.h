#pragma once

#include <filesystem>
#include <string>

// A path from the program's UTF-8 text, and back. std::filesystem takes a
// narrow string as the host's native encoding, which on Windows is the ANSI
// code page, not UTF-8.

inline std::filesystem::path PathFromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}
