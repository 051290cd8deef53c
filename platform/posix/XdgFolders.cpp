// The XDG base and user folders of the Linux host.

#include "platform/posix/XdgFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace {

struct UserDir {
  std::string Name;
  std::string Path;
};

std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') {
    return {};
  }
  return value;
}

std::string StripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

std::string HomeFromPasswd() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 ||
      result == nullptr || result->pw_dir == nullptr) {
    return {};
  }
  return result->pw_dir;
}

// Reads one line of user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Desktop". Only
// "$HOME/..." and absolute paths are valid values.
std::optional<UserDir> UserDirFromLine(std::string_view line) {
  constexpr std::string_view kStart = "XDG_";
  constexpr std::string_view kEnd = "_DIR=\"";
  const auto end = line.find(kEnd);
  if (!line.starts_with(kStart) || end == std::string_view::npos || end <= kStart.size()) {
    return std::nullopt;
  }
  const std::string name(line.substr(kStart.size(), end - kStart.size()));
  line.remove_prefix(end + kEnd.size());
  const auto quote = line.find('"');
  if (quote == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view value = line.substr(0, quote);
  if (value.starts_with("$HOME")) {
    const std::string_view rest = value.substr(5);
    if (!rest.empty() && rest.front() != '/') {
      return std::nullopt;
    }
    return UserDir{name, StripTrailingSlashes(HomeDir() + std::string(rest))};
  }
  if (!value.starts_with('/')) {
    return std::nullopt;
  }
  return UserDir{name, StripTrailingSlashes(std::string(value))};
}

// The folders of user-dirs.dirs in file order; a later line for the same
// name wins.
std::vector<UserDir> UserDirsFromFile() {
  std::ifstream file(XdgConfigHome() + "/user-dirs.dirs");
  std::string line;
  std::vector<UserDir> dirs;
  while (std::getline(file, line)) {
    if (auto dir = UserDirFromLine(line)) {
      std::erase_if(dirs, [&](const UserDir& d) { return d.Name == dir->Name; });
      dirs.push_back(std::move(*dir));
    }
  }
  return dirs;
}

}  // namespace

std::string HomeDir() {
  std::string home = AbsoluteEnv("HOME");
  return StripTrailingSlashes(home.empty() ? HomeFromPasswd() : home);
}

std::string XdgDataHome() {
  const std::string value = AbsoluteEnv("XDG_DATA_HOME");
  return value.empty() ? HomeDir() + "/.local/share" : StripTrailingSlashes(value);
}

std::string XdgConfigHome() {
  const std::string value = AbsoluteEnv("XDG_CONFIG_HOME");
  return value.empty() ? HomeDir() + "/.config" : StripTrailingSlashes(value);
}

std::string FirstXdgDataDir() {
  const char* value = std::getenv("XDG_DATA_DIRS");
  const std::string_view dirs = value == nullptr ? "" : value;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const auto colon = dirs.find(':', start);
    const auto entry = dirs.substr(start, colon == std::string_view::npos ? colon : colon - start);
    if (entry.starts_with('/')) {
      return StripTrailingSlashes(std::string(entry));
    }
    if (colon == std::string_view::npos) {
      break;
    }
    start = colon + 1;
  }
  return "/usr/local/share";
}

std::string XdgDesktopDir() {
  for (const UserDir& dir : UserDirsFromFile()) {
    if (dir.Name == "DESKTOP") {
      return dir.Path;
    }
  }
  return HomeDir() + "/Desktop";
}

std::vector<std::string> XdgUserDirs() {
  std::vector<std::string> folders;
  for (const char* name : {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Public",
                           "Templates", "Videos"}) {
    folders.push_back(HomeDir() + "/" + name);
  }
  for (const UserDir& dir : UserDirsFromFile()) {
    folders.push_back(dir.Path);
  }
  return folders;
}
