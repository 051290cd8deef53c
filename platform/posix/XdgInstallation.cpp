// The installation on an XDG desktop: the web engine module beside the
// program, a desktop entry as the machine-wide registration, the icons in the
// user's icon theme.
#include <filesystem>
#include <system_error>

#include "platform/Debug.h"
#include "platform/Installation.h"
#include "platform/ShellFolders.h"
#include "platform/posix/ThemeIcons.h"
#include "platform/posix/XdgFolders.h"

std::vector<std::string> HostFilesBesideProgram() {
  return {"wgqb-webengine.so"};
}

void RemoveUninstallEntry(const std::string& title) {
  const std::string menu = QueryShellFolder(Csidl::CommonStartMenu);
  if (menu.empty()) {
    return;
  }
  const std::filesystem::path entry = std::filesystem::path(menu) / (title + ".desktop");
  std::error_code error;
  std::filesystem::remove(entry, error);
  if (error) {
    dbgln_if(DebugArea::Uninstall, "cannot remove ", entry, ": ", error.message());
  }
}

void RemoveBrowserSettings(const std::string& /*program*/) {}

void RemoveDesktopIcons() {
  RemoveThemeIcons(XdgDataHome());
}
