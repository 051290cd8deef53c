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
// A download that was broken off leaves its partial file under this prefix.
constexpr const char* kPartialDownload = "Setup_tolu9rvk.part";
constexpr const char* kWebSession = "WebSession";
// The installer's lock, which it keeps in the data folder.
constexpr const char* kInstallerLock = ".setup.lock";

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

bool IsDataFolder(const std::string& folder) {
  return RealPath(folder) == RealPath(DataDir());
}

// The names, relative to the program's folder, of the files the launcher
// keeps or writes there.
struct TOwnedNames {
  std::set<std::string> Files;
  std::set<std::string> Trees;

  bool OwnsFile(const std::string& relative) const {
    return Files.contains(relative) || relative.starts_with(kPartialDownload);
  }
};

TOwnedNames OwnedNames(const std::string& folder, const std::string& executable) {
  const std::string program = FileName(executable);
  TOwnedNames owned{{program, kWebEngineModule, kArtwork, kArtwork2x, kInstallerDownload,
                     program + ".ini", FileName(AnimateExePath()), FileName(IconTipsExePath())},
                    {}};
  // Installed in the data folder, the program lives beside its settings and
  // the website data.
  if (IsDataFolder(folder)) {
    owned.Files.insert(FileName(IniFilePath(false)));
    owned.Files.insert(FileName(IniFilePath(true)));
    owned.Files.insert(kInstallerLock);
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
    if (!fs::is_regular_file(status) || !owned.OwnsFile(relative)) {
      return false;
    }
  }
  return !error;
}

fs::file_type TypeOf(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type();
}

// Everything below `folder` as it is now, links not followed: its files by
// name, and its folders with `folder` itself, each below the ones after it.
void AddEverythingIn(const fs::path& folder, TRemovalPlan& plan) {
  std::vector<std::string> folders{folder.string()};
  std::error_code error;
  fs::recursive_directory_iterator it(folder, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (TypeOf(it->path()) == fs::file_type::directory) {
      folders.push_back(it->path().string());
    } else {
      plan.Files.push_back(it->path().string());
    }
  }
  plan.EmptyFolders.insert(plan.EmptyFolders.end(), folders.rbegin(), folders.rend());
}

TRemovalPlan OwnFilesOnly(const fs::path& folder, const TOwnedNames& owned) {
  TRemovalPlan plan;
  for (const std::string& name : owned.Files) {
    if (TypeOf(folder / name) == fs::file_type::regular) {
      plan.Files.push_back((folder / name).string());
    }
  }
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(kPartialDownload) && TypeOf(it->path()) == fs::file_type::regular) {
      plan.Files.push_back(it->path().string());
    }
  }
  for (const std::string& name : owned.Trees) {
    if (TypeOf(folder / name) == fs::file_type::directory) {
      AddEverythingIn(folder / name, plan);
    }
  }
  if (TypeOf(folder / kSkinFolder) == fs::file_type::directory) {
    plan.EmptyFolders.push_back((folder / kSkinFolder).string());
  }
  return plan;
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

TRemovalPlan PlanProgramRemoval(const std::string& executable) {
  const std::string folder = fs::path(executable).parent_path().string();
  const TOwnedNames owned = OwnedNames(folder, executable);
  if (IsProtectedFolder(folder) || !HoldsOnlyOwned(folder, owned)) {
    return OwnFilesOnly(folder, owned);
  }
  TRemovalPlan plan;
  AddEverythingIn(folder, plan);
  // The data folder's parent is the platform's, shared with its other
  // games: it goes with the last of them.
  if (IsDataFolder(folder)) {
    plan.EmptyFolders.push_back(fs::path(folder).parent_path().string());
  }
  return plan;
}
