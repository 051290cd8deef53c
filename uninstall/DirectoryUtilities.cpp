// Testing a folder for content and deleting a folder tree.
#include <filesystem>

#include "platform/Debug.h"
#include "platform/Utf8Path.h"
#include "uninstall/uUnInstall.h"

namespace {

namespace fs = std::filesystem;

// A link given with a trailing delimiter would name the folder it points to.
fs::path WithoutTrailingDelimiters(const std::string& folder) {
  fs::path path = PathFromUtf8(folder);
  while (!path.has_filename() && path.has_relative_path()) {
    path = path.parent_path();
  }
  return path;
}

fs::file_type TypeOf(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type();
}

void DeleteTree(const fs::path& folder);

// A link, to a folder or anywhere else, goes as a link.
void DeleteEntry(const fs::path& path) {
  if (TypeOf(path) == fs::file_type::directory) {
    DeleteTree(path);
    return;
  }
  std::error_code error;
  fs::remove(path, error);
  if (error) {
    dbgln_if(DebugArea::Uninstall, "cannot remove ", path, ": ", error.message());
  }
}

void DeleteTree(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    DeleteEntry(entry->path());
  }
  if (IsDirectoryEmpty(Utf8(folder))) {
    fs::remove(folder, error);
  }
}

}  // namespace

bool IsDirectoryEmpty(const std::string& folder) {
  std::error_code error;
  const fs::directory_iterator first(PathFromUtf8(folder), error);
  return error || first == fs::directory_iterator();
}

void DeleteDirectoryTree(const std::string& folder) {
  if (folder.empty()) {
    return;
  }
  const fs::path tree = WithoutTrailingDelimiters(folder);
  const fs::file_type type = TypeOf(tree);
  if (type == fs::file_type::directory || type == fs::file_type::symlink) {
    DeleteEntry(tree);
  }
}
