#pragma once

#include "platform/Utf8Path.h"

inline std::string Utf8(const std::filesystem::path& path) {
  return Utf8FromPath(path);
}
