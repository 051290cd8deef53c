#include "core/ShellFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

namespace {

std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  // Unset, empty and relative values all come back as an empty string, so callers test one
  // condition before using their default.
  if (value == nullptr || value[0] != '/') {
    return {};
  }
  return value;
}

std::string StripTrailingSlashes(std::string path) {
  // Stops at one character so that "/" itself survives.
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

std::string HomeFromPasswd() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* result = nullptr;
  // A user without an entry gives return value 0 and a null result, so both are tested. pw_dir
  // points into buffer, and the returned string is a copy that outlives it.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 ||
      result == nullptr || result->pw_dir == nullptr) {
    return {};
  }
  return result->pw_dir;
}

// Reads the value of one line of user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Desktop".
// Only "$HOME/..." and absolute paths are valid values.
std::string DesktopFromUserDirsLine(std::string_view line) {
  constexpr std::string_view kPrefix = "XDG_DESKTOP_DIR=\"";
  if (!line.starts_with(kPrefix)) {
    return {};
  }
  line.remove_prefix(kPrefix.size());
  const auto quote = line.find('"');
  if (quote == std::string_view::npos) {
    return {};
  }
  const std::string_view value = line.substr(0, quote);
  if (value.starts_with("$HOME")) {
    const std::string_view rest = value.substr(5);
    if (!rest.empty() && rest.front() != '/') {
      return {};
    }
    return StripTrailingSlashes(HomeDir() + std::string(rest));
  }
  return value.starts_with('/') ? StripTrailingSlashes(std::string(value)) : std::string();
}

std::string DesktopFromUserDirs() {
  std::ifstream file(XdgConfigHome() + "/user-dirs.dirs");
  std::string line;
  std::string desktop;
  while (std::getline(file, line)) {
    if (auto value = DesktopFromUserDirsLine(line); !value.empty()) {
      desktop = std::move(value);
    }
  }
  return desktop;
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
    // Empty and relative entries are skipped: for ":/opt/share:/usr/share" the first entry is
    // empty and the result is "/opt/share".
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
  std::string desktop = DesktopFromUserDirs();
  return desktop.empty() ? HomeDir() + "/Desktop" : desktop;
}

std::string QueryShellFolder(int csidl) {
  switch (csidl) {
    case Csidl::CommonAppData:
      return XdgDataHome();
    case Csidl::DesktopDirectory:
      return XdgDesktopDir();
    case Csidl::StartMenu:
    case Csidl::Programs:
      return XdgDataHome() + "/applications";
    case Csidl::CommonStartMenu:
    case Csidl::CommonPrograms:
      return FirstXdgDataDir() + "/applications";
    default:
      return {};
  }
}
