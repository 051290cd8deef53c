#pragma once

#include "platform/win32/WinApi.h"

#include <algorithm>

#include "platform/Types.h"

// Logical pixels are those of a program that is not DPI-aware: 96 to the
// inch. The program declares itself aware of each monitor's DPI, so that
// Windows does not stretch its windows' bitmaps; the backend alone converts.
constexpr int kLogicalDpi = 96;

// The DPI of the monitor a window is on; the system's for no window.
inline int WindowDpi(HWND window) {
  const UINT dpi = window != nullptr ? GetDpiForWindow(window) : GetDpiForSystem();
  return dpi != 0 ? static_cast<int>(dpi) : kLogicalDpi;
}

// The whole device scale reported for a DPI: 125 % and 150 % give 2.
inline int DeviceScaleForDpi(int dpi) {
  return std::max(1, (dpi + kLogicalDpi - 1) / kLogicalDpi);
}

inline int ToDevice(int logical, int dpi) {
  return MulDiv(logical, dpi, kLogicalDpi);
}
inline int ToLogical(int device, int dpi) {
  return MulDiv(device, kLogicalDpi, dpi);
}
inline TPoint ToDevice(TPoint point, int dpi) {
  return {ToDevice(point.X, dpi), ToDevice(point.Y, dpi)};
}
inline TPoint ToLogical(TPoint point, int dpi) {
  return {ToLogical(point.X, dpi), ToLogical(point.Y, dpi)};
}
inline TRect ToLogical(const RECT& rect, int dpi) {
  return {ToLogical(rect.left, dpi), ToLogical(rect.top, dpi), ToLogical(rect.right, dpi),
          ToLogical(rect.bottom, dpi)};
}
inline RECT ToDeviceRect(const TRect& rect, int dpi) {
  return {ToDevice(rect.Left, dpi), ToDevice(rect.Top, dpi), ToDevice(rect.Right, dpi),
          ToDevice(rect.Bottom, dpi)};
}
