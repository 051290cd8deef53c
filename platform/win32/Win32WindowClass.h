#pragma once

#include "platform/win32/WinApi.h"

// The one window class of the launcher's top-level windows, registered on
// first use with the program's icon (resource 1) and double clicks.
inline constexpr const wchar_t* kWindowClassName = L"wgqb";
inline constexpr int kProgramIconResource = 1;

// Registers the class once per process; returns its name.
const wchar_t* LauncherWindowClass(WNDPROC windowProc);

// Private messages of the backend's windows.
inline constexpr UINT kWakeMessage = WM_APP + 1;
inline constexpr UINT kPresentedMessage = WM_APP + 2;
