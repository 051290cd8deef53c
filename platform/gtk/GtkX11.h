#pragma once

#include <cairo.h>
#include <gdk/gdk.h>

#include <cstdint>

// The few calls that need GDK's X11 side, kept apart so that Xlib's macros
// stay out of the other files.
std::uint64_t X11WindowId(GdkWindow* window);
// The X server's time now, for requests that a window manager orders by time.
guint32 X11ServerTime(GdkWindow* window);
// Sets the window's bounding shape (what shows and takes the pointer);
// nullptr removes it. GDK applies a toplevel's shape only before it is
// mapped, while the launcher's windows change theirs while shown.
void X11SetBoundingShape(GdkWindow* window, const cairo_region_t* region);
