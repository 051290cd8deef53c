#pragma once

#include "platform/Types.h"

// The primary monitor and the pointer, as GDK sees them.
TRect GtkScreenRect();
// The monitor's part that docks and panels leave free (_NET_WORKAREA on X11).
TRect GtkWorkArea();
TPoint GtkCursorPos();
