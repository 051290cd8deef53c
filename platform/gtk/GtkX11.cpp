/*
 * Makes the Xlib calls that GDK windows need: ids, server time, bounding shapes and a wait on the
 * window manager. Each public function first checks that it has an X11 window or display;
 * otherwise it returns 0 or GDK_CURRENT_TIME, or does nothing, so callers need no backend test of
 * their own.
 */
#include "platform/gtk/GtkX11.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

struct XFreeDeleter {
  void operator()(unsigned char* data) const { XFree(data); }
};

bool HeldByWindowManager(Display* display, Window xid) {
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, xid, wmState, 0, 1, False, wmState, &type, &format, &count,
                         &remaining, &data) != Success) {
    return false;
  }
  const std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  // Xlib hands out format 32 items as C longs, even where a long has 64 bits. A window without the
  // property gives format 0 and count 0, and so counts as not held, like a withdrawn one; a normal
  // or iconic one is held.
  return data != nullptr && format == 32 && count == 1 &&
         *reinterpret_cast<const long*>(data) != WithdrawnState;
}

}  // namespace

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

void X11LoadBitmapHelper() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
    return;
  }
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  XFreePixmap(x, XCreatePixmap(x, DefaultRootWindow(x), 1, 1, 1));
}

void X11SetBoundingShape(GdkWindow* window, const cairo_region_t* region) {
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) {
    return;
  }
  Display* display = GDK_WINDOW_XDISPLAY(window);
  const Window xid = GDK_WINDOW_XID(window);
  // Null and empty differ: null drops the shape and the whole window shows, while an empty region
  // sets a shape of no rectangles and nothing shows.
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

void X11AwaitWindowManager(GdkWindow* window, bool held, std::chrono::milliseconds limit) {
  if (window == nullptr || !GDK_IS_X11_WINDOW(window) ||
      !gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(window),
                                           gdk_atom_intern_static_string("_NET_WM_STATE"))) {
    return;
  }
  GdkDisplay* gdkDisplay = gdk_window_get_display(window);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The window may be destroyed during the wait; without the trap, the resulting X error would end
  // the program.
  gdk_x11_display_error_trap_push(gdkDisplay);
  // Blocks the calling thread. The state is read before the clock, so even a zero limit reads it
  // once; a limit of 50 ms allows about 25 reads.
  while (HeldByWindowManager(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window)) != held &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
}
