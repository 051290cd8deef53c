#include "platform/gtk/GtkX11.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

#include <vector>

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

void X11SetBoundingShape(GdkWindow* window, const cairo_region_t* region) {
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) {
    return;
  }
  Display* display = GDK_WINDOW_XDISPLAY(window);
  const Window xid = GDK_WINDOW_XID(window);
  if (region == nullptr) {
    XShapeCombineMask(display, xid, ShapeBounding, 0, 0, None, ShapeSet);
    return;
  }
  const int count = cairo_region_num_rectangles(region);
  std::vector<XRectangle> rects(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t r{};
    cairo_region_get_rectangle(region, i, &r);
    rects[static_cast<std::size_t>(i)] = {static_cast<short>(r.x), static_cast<short>(r.y),
                                          static_cast<unsigned short>(r.width),
                                          static_cast<unsigned short>(r.height)};
  }
  // cairo regions are lists of bands sorted by y, then x.
  XShapeCombineRectangles(display, xid, ShapeBounding, 0, 0, rects.data(), count, ShapeSet,
                          YXBanded);
}
