#pragma once

#include <optional>
#include <vector>

#include "platform/Types.h"

// What the desktop shows in front: the client rectangles, in screen
// coordinates, of the foreground window followed by those of its parents up
// to its top-level window, and the rectangle of the primary monitor.
struct TForegroundWindow {
  std::vector<TRect> ClientRects;
  TRect PrimaryMonitor;
};

// Nothing when there is no foreground window or the desktop cannot be asked.
std::optional<TForegroundWindow> QueryForegroundWindow();
