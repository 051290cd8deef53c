#include <gio/gio.h>

#include <array>

#include "platform/Shell.h"

namespace {

bool LaunchDefaultHandler(const std::string& url) {
  return g_app_info_launch_default_for_uri(url.c_str(), nullptr, nullptr);
}

// Without G_SPAWN_DO_NOT_REAP_CHILD the child is detached and reaped for us.
void LaunchXdgOpen(const std::string& url) {
  std::string program = "xdg-open";
  std::string argument = url;
  std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
  g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                nullptr);
}

}  // namespace

void OpenWithDesktopHandler(const std::string& url) {
  if (!LaunchDefaultHandler(url)) {
    LaunchXdgOpen(url);
  }
}
