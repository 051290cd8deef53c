/*
 * Answers questions about the primary monitor and the pointer by asking GDK anew on each call,
 * with nothing cached. The default display must be open already.
 */
#include "platform/gtk/GtkScreen.h"

#include <gtk/gtk.h>

namespace {

GdkMonitor* PrimaryMonitor() {
  GdkDisplay* display = gdk_display_get_default();
  if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) {
    return primary;
  }
  // A display need not name a primary monitor; the first one then stands in.
  return gdk_display_get_monitor(display, 0);
}

TRect FromGdk(const GdkRectangle& r) {
  return TRect::FromSize(r.x, r.y, r.width, r.height);
}

}  // namespace

TRect GtkScreenRect() {
  GdkRectangle geometry{};
  gdk_monitor_get_geometry(PrimaryMonitor(), &geometry);
  return FromGdk(geometry);
}

TRect GtkWorkArea() {
  GdkRectangle area{};
  gdk_monitor_get_workarea(PrimaryMonitor(), &area);
  return FromGdk(area);
}

TPoint GtkCursorPos() {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  int x = 0;
  int y = 0;
  // The position is relative to the root window, and the screen argument is not needed.
  gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
  return {x, y};
}
