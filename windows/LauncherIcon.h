#pragma once

#include "platform/TrayIcon.h"
#include "platform/Types.h"

// The icon record of a launcher window's notification-area icon: the
// application's icon with `tip`, its messages going to `owner`.
TNotifyIconData LauncherIconData(THandle owner, const char* tip);
