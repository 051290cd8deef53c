#pragma once

#include <filesystem>
#include <string>

// A path as the program's UTF-8 text, and back: std::filesystem takes a
// narrow string on Windows as text in the ANSI code page.

inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

inline std::filesystem::path PathFromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
