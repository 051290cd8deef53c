#include "platform/gtk/GtkX11.h"

#include <gdk/gdkx.h>

std::uint64_t X11WindowId(GdkWindow* window) {
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) {
    return 0;
  }
  return GDK_WINDOW_XID(window);
}

guint32 X11ServerTime(GdkWindow* window) {
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) {
    return GDK_CURRENT_TIME;
  }
  return gdk_x11_get_server_time(window);
}
