/*
 * Reads an installer's script header line by line and takes the first version in it that has the
 * form releases use.
 */
#include "tools/signing/SetupVersion.h"

#include <fstream>
#include <regex>

namespace {

// The header is a short shell script; the packed program follows it.
constexpr int kHeaderLines = 64;
const std::regex kVersionLine("version='([^']*)'");

}  // namespace

bool IsReleaseVersion(const std::string& text) {
  static const std::regex release("[0-9]+(\\.[0-9]+)*");
  return std::regex_match(text, release);
}

std::optional<std::string> SetupHeaderVersion(const std::filesystem::path& installer) {
  std::ifstream file(installer, std::ios::binary);
  std::string line;
  if (!std::getline(file, line) || !line.starts_with("#!")) {
    return std::nullopt;
  }
  // Counting starts at 1 because the "#!" line is already read, so at most 63 more lines are
  // searched and the packed program is not scanned to its end.
  for (int read = 1; read < kHeaderLines && std::getline(file, line); ++read) {
    std::smatch match;
    if (std::regex_match(line, match, kVersionLine) && IsReleaseVersion(match[1])) {
      return match[1].str();
    }
  }
  return std::nullopt;
}
