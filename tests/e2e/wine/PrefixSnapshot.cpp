/*
 * Records the state of a Wine prefix as two sets of strings, one for files and one for registry
 * entries, so that a test can compare the state before and after a step. Take ends the prefix's
 * server first and then reads the disk, so programs still running in the prefix end with it.
 * Difference works on either pair of sets.
 */
#include "tests/e2e/wine/PrefixSnapshot.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::set<std::string> FilesBelow(const fs::path& root) {
  std::set<std::string> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::error_code unreadable;
    if (it->is_symlink(unreadable)) {
      it.disable_recursion_pending();
    }
    // is_directory follows links, so the separate link test makes a link to a folder count as an
    // entry. A folder with contents is left out, as the paths below it already show it.
    if (!it->is_directory(unreadable) || it->is_symlink(unreadable) ||
        fs::is_empty(it->path(), unreadable)) {
      files.insert(fs::relative(it->path(), root).string());
    }
  }
  return files;
}

// A registry file of Wine's: "[key] time" lines open a key, "\"name\"=data" and "@=data" lines
// are its values; the data does not count, nor do the lines of Wine's own bookkeeping.
void AddRegistryFile(const fs::path& file, const std::string& root,
                     std::set<std::string>& entries) {
  std::ifstream in(file);
  std::string line;
  std::string key;
  while (std::getline(in, line)) {
    if (line.starts_with("[")) {
      const std::size_t end = line.find("] ");
      key = root + "\\" + line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
      entries.insert(key);
    } else if (!key.empty() && (line.starts_with("\"") || line.starts_with("@="))) {
      // The name keeps its quotes: "Path"="x" has end at 5 and yields the first 6 characters,
      // while a default value is recorded as @=.
      const std::size_t end = line.starts_with("@=") ? 1 : line.find("\"=");
      entries.insert(key + "\\" + line.substr(0, end == std::string::npos ? line.size() : end + 1));
    }
  }
}

}  // namespace

PrefixSnapshot PrefixSnapshot::Take(const WinePrefix& prefix) {
  prefix.EndServer();
  PrefixSnapshot snapshot{FilesBelow(prefix.Path() / "drive_c"), {}};
  AddRegistryFile(prefix.Path() / "system.reg", "HKLM", snapshot.Registry);
  AddRegistryFile(prefix.Path() / "user.reg", "HKCU", snapshot.Registry);
  return snapshot;
}

// Additions come before removals, each in set order: {a, b} against {b, c} gives "+ c" and then "-
// a". Equal sets give an empty text.
std::string Difference(const std::set<std::string>& before, const std::set<std::string>& after) {
  std::string text;
  for (const std::string& entry : after) {
    if (!before.contains(entry)) {
      text += "+ " + entry + "\n";
    }
  }
  for (const std::string& entry : before) {
    if (!after.contains(entry)) {
      text += "- " + entry + "\n";
    }
  }
  return text;
}
