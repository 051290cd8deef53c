// The window in front and the primary monitor, as the window manager tells them.
#include "platform/win32/WinApi.h"

#include "platform/ForegroundWindow.h"

namespace {

TRect FromRect(const RECT& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

std::optional<TRect> PrimaryMonitorRect() {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  if (primary == nullptr || !GetMonitorInfoW(primary, &info)) {
    return std::nullopt;
  }
  return FromRect(info.rcMonitor);
}

}  // namespace

std::optional<TForegroundWindow> QueryForegroundWindow() {
  HWND window = GetForegroundWindow();
  const std::optional<TRect> monitor = PrimaryMonitorRect();
  if (window == nullptr || !monitor) {
    return std::nullopt;
  }
  TForegroundWindow front{{}, *monitor};
  while (window != nullptr) {
    WINDOWINFO info{};
    info.cbSize = sizeof info;
    if (!GetWindowInfo(window, &info)) {
      return std::nullopt;
    }
    front.ClientRects.push_back(FromRect(info.rcClient));
    window = (info.dwStyle & WS_CHILD) != 0 ? GetParent(window) : nullptr;
  }
  return front;
}
