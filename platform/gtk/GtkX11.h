#pragma once

#include <cairo.h>
#include <gdk/gdk.h>

#include <chrono>
#include <cstdint>

// The few calls that need GDK's X11 side, kept apart so that Xlib's macros
// stay out of the other files.
std::uint64_t X11WindowId(GdkWindow* window);
// The X server's time now, for requests that a window manager orders by time.
guint32 X11ServerTime(GdkWindow* window);
// Sets the window's bounding shape (what shows and takes the pointer), in
// device pixels; nullptr removes it. GDK applies a toplevel's shape only before it is
// mapped, while the launcher's windows change theirs while shown.
void X11SetBoundingShape(GdkWindow* window, const cairo_region_t* region);
// Xlib loads its cursor helper library the first time a program makes a bitmap, as a window's
// shape does: made here at once, so that the load does not wait later behind a long one.
void X11LoadBitmapHelper();
// Waits, at most `limit`, until the window manager has taken a shown window
// in (held) or let go of a hidden one (!held), as its WM_STATE tells. A
// window hidden or shown again before the window manager has done with the
// last change can stay hidden for good (ICCCM 4.1.4). Returns at once when no
// window manager runs.
void X11AwaitWindowManager(GdkWindow* window, bool held, std::chrono::milliseconds limit);
