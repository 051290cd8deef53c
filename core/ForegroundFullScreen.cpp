#include <algorithm>

#include "core/uPublicUnit.h"
#include "platform/ForegroundWindow.h"

namespace {

bool Covers(const TRect& client, const TRect& monitor) {
  return client.Left <= monitor.Left && client.Top <= monitor.Top &&
         client.Right >= monitor.Right && client.Bottom >= monitor.Bottom;
}

}  // namespace

// A window counts when its own client area or that of one of its parents
// covers the whole primary monitor.
bool IsForegroundFullScreen() {
  const auto foreground = QueryForegroundWindow();
  if (!foreground) {
    return false;
  }
  return std::ranges::any_of(foreground->ClientRects, [&](const TRect& client) {
    return Covers(client, foreground->PrimaryMonitor);
  });
}
