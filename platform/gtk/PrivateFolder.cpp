/*
 * Restricts a folder tree to its owner: MakeOwnerOnly passes each entry's status to Tighten, and
 * TOwnerOnlyFileModes covers what is created later through the umask. Failures are at most logged.
 */
#include "platform/gtk/PrivateFolder.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/Debug.h"

namespace {

namespace fs = std::filesystem;

constexpr fs::perms kFolderMode = fs::perms::owner_all;
constexpr fs::perms kFileMode = fs::perms::owner_read | fs::perms::owner_write;

// Only what is still open to others is changed: after the first start the
// walk over a large cache only reads. Links are left alone.
void Tighten(const fs::path& path, const fs::file_status& status) {
  if (!fs::is_directory(status) && !fs::is_regular_file(status)) {
    return;
  }
  const fs::perms wanted = fs::is_directory(status) ? kFolderMode : kFileMode;
  if (status.permissions() != wanted) {
    std::error_code error;
    fs::permissions(path, wanted, error);
    if (error) {
      dbgln_if(DebugArea::Browser, "cannot make ", path, " the owner's alone: ", error.message());
    }
  }
}

}  // namespace

void MakeOwnerOnly(const std::string& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  Tighten(folder, fs::symlink_status(folder, error));
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // The mode is set before increment descends, so a subfolder that lacked the owner's own bits
    // can be entered.
    Tighten(it->path(), it->symlink_status(error));
  }
}

// The umask is process-wide, so nested objects must end in reverse order. 077 turns a requested
// 0666 into 0600.
TOwnerOnlyFileModes::TOwnerOnlyFileModes() : previous_(::umask(077)) {}

TOwnerOnlyFileModes::~TOwnerOnlyFileModes() {
  ::umask(previous_);
}
