#include <gio/gio.h>

#include <array>

#include "platform/Debug.h"
#include "platform/Shell.h"
#include "platform/glib/GLibHandles.h"

namespace {

bool LaunchDefaultHandler(const std::string& url) {
  GErrorSlot error;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, error.Out())) {
    dbgln_if(DebugArea::Shell, "no handler opened ", UrlForLog(url), ": ", error.Message());
    return false;
  }
  return true;
}

// Without G_SPAWN_DO_NOT_REAP_CHILD the child is detached and reaped for us.
void LaunchXdgOpen(const std::string& url) {
  // The argument vector takes writable strings, hence the copies. No shell is involved, so the URL
  // stays one argument.
  std::string program = "xdg-open";
  std::string argument = url;
  std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
  GErrorSlot error;
  if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                     error.Out())) {
    dbgln_if(DebugArea::Shell, "cannot start xdg-open: ", error.Message());
  }
}

}  // namespace

void OpenWithDesktopHandler(const std::string& url) {
  if (!LaunchDefaultHandler(url)) {
    LaunchXdgOpen(url);
  }
}
