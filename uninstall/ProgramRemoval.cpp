#include "uninstall/ProgramRemoval.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "core/uPublicUnit.h"
#include "platform/Installation.h"
#include "platform/ProtectedFolders.h"
#include "platform/Utf8Path.h"

namespace {

namespace fs = std::filesystem;

// Names relative to the program's folder, with "/" between folders.
constexpr const char* kSkinFolder = "Skin";
constexpr const char* kArtwork = "Skin/loginback.png";
constexpr const char* kArtwork2x = "Skin/loginback@2x.png";
constexpr const char* kWebSession = "WebSession";
// The installer's lock, which it keeps in the data folder.
constexpr const char* kInstallerLock = ".setup.lock";

std::string FileName(const std::string& path) {
  return Utf8FromPath(PathFromUtf8(path).filename());
}

// A download that was broken off leaves its partial file under this prefix.
std::string PartialDownloadPrefix() {
  return InstallerFileName() + ".part";
}

// The same folder, whatever links lead to either: their real paths are the
// same (the C++ library of the Windows build tells no two folders
// equivalent); no folder is none.
bool IsDataFolder(const fs::path& folder) {
  const std::string dataFolder = DataDir();
  if (dataFolder.empty()) {
    return false;
  }
  std::error_code error;
  std::error_code dataError;
  const fs::path real = fs::canonical(folder, error);
  const fs::path dataReal = fs::canonical(PathFromUtf8(dataFolder).parent_path(), dataError);
  return !error && !dataError && real == dataReal;
}

// The names, relative to the program's folder, of the files the launcher
// keeps or writes there.
struct TOwnedNames {
  std::set<std::string> Files;
  // Folders whose content counts as the launcher's, whatever the names inside.
  std::set<std::string> Trees;

  bool OwnsFile(const std::string& relative) const {
    return Files.contains(relative) || relative.starts_with(PartialDownloadPrefix());
  }
};

TOwnedNames OwnedNames(const fs::path& folder, const std::string& executable) {
  const std::string program = FileName(executable);
  TOwnedNames owned{{program, kArtwork, kArtwork2x, InstallerFileName(), program + ".ini",
                     AnimateExeName(), IconTipsExeName()},
                    {}};
  for (const std::string& file : HostFilesBesideProgram()) {
    owned.Files.insert(file);
  }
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
bool HoldsOnlyOwned(const fs::path& folder, const TOwnedNames& owned) {
  std::error_code error;
  fs::recursive_directory_iterator it(folder, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const std::u8string generic = it->path().lexically_relative(folder).generic_u8string();
    const std::string relative(generic.begin(), generic.end());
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
  std::vector<std::string> folders{Utf8FromPath(folder)};
  std::error_code error;
  fs::recursive_directory_iterator it(folder, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (TypeOf(it->path()) == fs::file_type::directory) {
      folders.push_back(Utf8FromPath(it->path()));
    } else {
      plan.Files.push_back(Utf8FromPath(it->path()));
    }
  }
  plan.EmptyFolders.insert(plan.EmptyFolders.end(), folders.rbegin(), folders.rend());
}

// The relative name with the host's delimiters.
fs::path Below(const fs::path& folder, const std::string& relative) {
  return (folder / PathFromUtf8(relative)).make_preferred();
}

TRemovalPlan OwnFilesOnly(const fs::path& folder, const TOwnedNames& owned) {
  TRemovalPlan plan;
  for (const std::string& name : owned.Files) {
    if (TypeOf(Below(folder, name)) == fs::file_type::regular) {
      plan.Files.push_back(Utf8FromPath(Below(folder, name)));
    }
  }
  const std::string partial = PartialDownloadPrefix();
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = Utf8FromPath(it->path().filename());
    if (name.starts_with(partial) && TypeOf(it->path()) == fs::file_type::regular) {
      plan.Files.push_back(Utf8FromPath(it->path()));
    }
  }
  for (const std::string& name : owned.Trees) {
    if (TypeOf(Below(folder, name)) == fs::file_type::directory) {
      AddEverythingIn(Below(folder, name), plan);
    }
  }
  if (TypeOf(Below(folder, kSkinFolder)) == fs::file_type::directory) {
    plan.EmptyFolders.push_back(Utf8FromPath(Below(folder, kSkinFolder)));
  }
  return plan;
}

}  // namespace

TRemovalPlan PlanProgramRemoval(const std::string& executable) {
  const fs::path folder = PathFromUtf8(executable).parent_path();
  const TOwnedNames owned = OwnedNames(folder, executable);
  if (IsProtectedFolder(Utf8FromPath(folder)) || !HoldsOnlyOwned(folder, owned)) {
    return OwnFilesOnly(folder, owned);
  }
  TRemovalPlan plan;
  AddEverythingIn(folder, plan);
  // The data folder's parent is the platform's, shared with its other
  // games: it goes with the last of them.
  if (IsDataFolder(folder)) {
    plan.EmptyFolders.push_back(Utf8FromPath(folder.parent_path()));
  }
  return plan;
}
