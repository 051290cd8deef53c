#pragma once

#include <gdk/gdk.h>

#include <cstdint>

// The few calls that need GDK's X11 side, kept apart so that Xlib's macros
// stay out of the other files.
std::uint64_t X11WindowId(GdkWindow* window);
// The X server's time now, for requests that a window manager orders by time.
guint32 X11ServerTime(GdkWindow* window);
