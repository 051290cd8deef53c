#pragma once

#include "platform/win32/WinApi.h"

#include <functional>
#include <vector>

#include "platform/Backend.h"

// A modal MessageBoxW over the request's owner (else the active window);
// MsgBox::IdOk or MsgBox::IdCancel.
int RunWin32MessageBox(const TMessageBoxRequest& request);

// A TrackPopupMenu at `screen` (logical pixels) on behalf of `owner`, which
// must be a window of this thread; the index chosen, or -1.
int TrackWin32PopupMenu(const std::vector<TMenuEntry>& entries, TPoint screen, HWND owner);
