/*
 * Reopens the log for each search and keeps only a byte offset, which a search without a match
 * leaves unchanged.
 */
#include "tools/soak/LogCursor.h"

#include <fstream>
#include <iterator>

bool LogCursor::Find(const std::string& text) {
  std::ifstream file(path_);
  file.seekg(static_cast<std::streamoff>(offset_));
  const std::string rest{std::istreambuf_iterator<char>(file), {}};
  const auto at = rest.find(text);
  if (at == std::string::npos) {
    return false;
  }
  offset_ += at + text.size();
  return true;
}
