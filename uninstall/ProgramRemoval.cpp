#include "uninstall/ProgramRemoval.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/uPublicUnit.h"
#include "platform/posix/XdgFolders.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kWebEngineModule = "wgqb-webengine.so";
constexpr const char* kSkinFolder = "Skin";
constexpr const char* kArtwork = "Skin/loginback.png";
constexpr const char* kArtwork2x = "Skin/loginback@2x.png";
constexpr const char* kInstallerDownload = "Setup_tolu9rvk";
constexpr const char* kWebSession = "WebSession";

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

std::string FileName(const std::string& path) {
  return fs::path(path).filename().string();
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

bool PassesThroughLink(const std::string& folder) {
  std::error_code error;
  const fs::path canonical = fs::canonical(folder, error);
  return error || canonical.string() != folder;
}

// The names, relative to the program's folder, of the files the launcher
// keeps or writes there.
struct TOwnedNames {
  std::set<std::string> Files;
  std::set<std::string> Trees;
};

TOwnedNames OwnedNames(const std::string& folder, const std::string& executable) {
  const std::string program = FileName(executable);
  TOwnedNames owned{{program, kWebEngineModule, kArtwork, kArtwork2x, kInstallerDownload,
                     program + ".ini", FileName(AnimateExePath()), FileName(IconTipsExePath())},
                    {}};
  // Installed in the data folder, the program lives beside its settings and
  // the website data.
  if (folder == WithoutTrailingDelimiter(DataDir())) {
    owned.Files.insert(FileName(IniFilePath(false)));
    owned.Files.insert(FileName(IniFilePath(true)));
    owned.Trees.insert(kWebSession);
  }
  return owned;
}

// Whether every entry below `folder` is one the launcher owns: one of its
// files, something inside one of its trees, or a folder. Links are foreign.
bool HoldsOnlyOwned(const std::string& folder, const TOwnedNames& owned) {
  std::error_code error;
  fs::recursive_directory_iterator it(folder, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const std::string relative = fs::path(it->path()).lexically_relative(folder).string();
    const fs::file_status status = it->symlink_status(error);
    if (fs::is_directory(status)) {
      if (owned.Trees.contains(relative)) {
        it.disable_recursion_pending();
      }
      continue;
    }
    if (!fs::is_regular_file(status) || !owned.Files.contains(relative)) {
      return false;
    }
  }
  return !error;
}

bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

TRemovalPlan OwnFilesOnly(const std::string& folder, const TOwnedNames& owned) {
  TRemovalPlan plan;
  const auto add = [&](std::vector<std::string>& list, const std::string& name) {
    if (Exists(folder + "/" + name)) {
      list.push_back(folder + "/" + name);
    }
  };
  for (const std::string& name : owned.Files) {
    add(plan.Files, name);
  }
  for (const std::string& name : owned.Trees) {
    add(plan.Trees, name);
  }
  add(plan.EmptyFolders, kSkinFolder);
  return plan;
}

}  // namespace

bool IsProtectedFolder(const std::string& folder) {
  const auto isSystemFolder = [&](const char* system) { return folder == system; };
  const auto isInSystemTree = [&](const char* tree) { return folder.starts_with(tree); };
  if (std::any_of(std::begin(kSystemFolders), std::end(kSystemFolders), isSystemFolder) ||
      std::any_of(std::begin(kSystemTrees), std::end(kSystemTrees), isInSystemTree)) {
    return true;
  }
  for (const std::string& user : UserFolders()) {
    if (Holds(folder, WithoutTrailingDelimiter(user))) {
      return true;
    }
  }
  return PassesThroughLink(folder);
}

TRemovalPlan PlanProgramRemoval(const std::string& executable) {
  const std::string folder = fs::path(executable).parent_path().string();
  const TOwnedNames owned = OwnedNames(folder, executable);
  if (!IsProtectedFolder(folder) && HoldsOnlyOwned(folder, owned)) {
    // The data folder's parent is the platform's, shared with its other
    // games: it goes with the last of them.
    if (folder == WithoutTrailingDelimiter(DataDir())) {
      return {{}, {folder}, {fs::path(folder).parent_path().string()}};
    }
    return {{}, {folder}, {}};
  }
  return OwnFilesOnly(folder, owned);
}
