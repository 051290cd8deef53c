/*
 * Walks one folder, without descending, and deletes matching leftovers; a file that cannot be
 * removed is logged and the walk goes on.
 */
#include "windows/StaleDownloads.h"

#include <system_error>

#include "platform/Debug.h"
#include "platform/Utf8Path.h"

namespace fs = std::filesystem;

void RemoveStaleDownloads(const fs::path& folder, const std::string& installerName,
                          fs::file_time_type staleBefore) {
  const std::string partial = installerName + ".part";
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = Utf8(it->path().filename());
    if (name != installerName && !name.starts_with(partial)) {
      continue;
    }
    std::error_code unreadable;
    // is_regular_file follows links, so a link to a file needs the second test. A failed
    // last_write_time returns the earliest time, which would pass as stale without the check of
    // `unreadable`.
    if (!it->is_regular_file(unreadable) || it->is_symlink(unreadable) ||
        it->last_write_time(unreadable) >= staleBefore || unreadable) {
      continue;
    }
    std::error_code failed;
    fs::remove(it->path(), failed);
    if (failed) {
      dbgln_if(DebugArea::Update, "cannot remove the stale download ", it->path(), ": ",
               failed.message());
    }
  }
}
