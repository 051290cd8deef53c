#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/ProtectedFolders.h"
#include "platform/posix/XdgFolders.h"

namespace {

namespace fs = std::filesystem;

const char* const kSystemFolders[] = {"/",    "/bin",   "/boot",  "/dev",    "/etc",    "/home",
                                      "/lib", "/lib32", "/lib64", "/libx32", "/media",  "/mnt",
                                      "/opt", "/proc",  "/root",  "/run",    "/sbin",   "/srv",
                                      "/sys", "/tmp",   "/usr",   "/var",    "/var/tmp"};

const char* const kSystemTrees[] = {"/usr/", "/etc/"};

std::string WithoutTrailingDelimiter(std::string path) {
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

// The path with every link resolved, as far as it exists; the rest as given.
std::string RealPath(const std::string& path) {
  std::error_code error;
  const fs::path real = fs::weakly_canonical(path, error);
  return WithoutTrailingDelimiter(error ? path : real.string());
}

// Whether `folder` is `other` or holds it somewhere below.
bool Holds(const std::string& folder, const std::string& other) {
  return other == folder || folder == "/" || other.starts_with(folder + "/");
}

std::vector<std::string> UserFolders() {
  std::vector<std::string> folders = XdgUserDirs();
  const std::string home = HomeDir();
  for (const std::string& folder :
       {home, home + "/.local", home + "/.local/bin", home + "/.cache", home + "/.local/state",
        XdgDataHome(), XdgConfigHome(), XdgDataHome() + "/applications"}) {
    folders.push_back(folder);
  }
  return folders;
}

bool IsSystemFolder(const std::string& folder) {
  const auto isSystemFolder = [&](const char* system) { return folder == system; };
  const auto isInSystemTree = [&](const char* tree) { return folder.starts_with(tree); };
  return std::any_of(std::begin(kSystemFolders), std::end(kSystemFolders), isSystemFolder) ||
         std::any_of(std::begin(kSystemTrees), std::end(kSystemTrees), isInSystemTree);
}

bool PassesThroughLink(const std::string& folder) {
  std::error_code error;
  const fs::path canonical = fs::canonical(folder, error);
  return error || canonical.string() != folder;
}

}  // namespace

bool IsProtectedFolder(const std::string& folder) {
  const std::string real = RealPath(folder);
  if (IsSystemFolder(folder) || IsSystemFolder(real)) {
    return true;
  }
  for (const std::string& user : UserFolders()) {
    const std::string given = WithoutTrailingDelimiter(user);
    if (Holds(folder, given) || Holds(real, RealPath(given))) {
      return true;
    }
  }
  return PassesThroughLink(folder);
}
