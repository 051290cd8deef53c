#include "platform/posix/ThemeIcons.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Debug.h"

namespace {

namespace fs = std::filesystem;

// The sizes of assets/icons/hicolor, which the installer copies.
constexpr const char* kIconSizes[] = {"16x16", "22x22", "24x24",   "32x32",
                                      "48x48", "64x64", "128x128", "256x256"};
constexpr const char* kIconFile = "wgqb.png";

bool IsRealFolder(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

// A folder that holds something else, or is a link, stays.
void RemoveIfEmpty(const fs::path& folder) {
  if (IsRealFolder(folder) && ::rmdir(folder.c_str()) != 0 && errno != ENOTEMPTY &&
      errno != EEXIST) {
    dbgln_if(DebugArea::Uninstall, "cannot remove ", folder, ": ", std::strerror(errno));
  }
}

void RemoveIcon(const fs::path& apps) {
  const fs::path icon = apps / kIconFile;
  std::error_code error;
  if (fs::symlink_status(icon, error).type() != fs::file_type::regular) {
    return;
  }
  fs::remove(icon, error);
  if (error) {
    dbgln_if(DebugArea::Uninstall, "cannot remove ", icon, ": ", error.message());
  }
}

}  // namespace

void RemoveThemeIcons(const std::string& dataHome) {
  const fs::path icons = fs::path(dataHome) / "icons";
  const fs::path theme = icons / "hicolor";
  if (!IsRealFolder(icons) || !IsRealFolder(theme)) {
    return;
  }
  for (const char* size : kIconSizes) {
    const fs::path folder = theme / size;
    if (IsRealFolder(folder) && IsRealFolder(folder / "apps")) {
      RemoveIcon(folder / "apps");
      RemoveIfEmpty(folder / "apps");
    }
    RemoveIfEmpty(folder);
  }
  RemoveIfEmpty(theme);
  RemoveIfEmpty(icons);
}
