// GtkStatusIcon is deprecated in GTK 3 but is the one XEmbed tray icon it has.
#define GDK_DISABLE_DEPRECATION_WARNINGS

#include "tests/e2e/browser/TrayIconPlace.h"

#include <gdk/gdkx.h>

#include <cstdlib>

namespace wgqb::browsertest {

std::optional<testsupport::ScreenRect> LaidOutTrayIcon(const TGtkStatusIconPeer& peer,
                                                       const testsupport::ScreenProbe& screen) {
  GtkStatusIcon* icon = peer.NativeIcon();
  const guint32 id = gtk_status_icon_get_x11_window_id(icon);
  GdkWindow* window =
      id == 0 ? nullptr : gdk_x11_window_lookup_for_display(gdk_display_get_default(), id);
  if (window == nullptr || !gtk_status_icon_is_embedded(icon) || !screen.IsMapped(id)) {
    return std::nullopt;
  }
  gpointer widget = nullptr;
  gdk_window_get_user_data(window, &widget);
  if (!GTK_IS_WIDGET(widget)) {
    return std::nullopt;
  }
  // The server's geometry is in the screen's pixels; GTK's sizes are logical ones, rounded up.
  const testsupport::ScreenRect area = screen.Geometry(id);
  const int scale = gdk_window_get_scale_factor(window);
  auto logical = [scale](int pixels) { return (pixels + scale - 1) / scale; };
  GtkOrientation orientation = GTK_ORIENTATION_HORIZONTAL;
  gtk_status_icon_get_geometry(icon, nullptr, nullptr, &orientation);
  const bool horizontal = orientation == GTK_ORIENTATION_HORIZONTAL;
  const int thickness = logical(horizontal ? area.height : area.width);
  const int length = logical(horizontal ? area.width : area.height);
  int asked = 0;
  if (horizontal) {
    gtk_widget_get_preferred_width(GTK_WIDGET(widget), &asked, nullptr);
  } else {
    gtk_widget_get_preferred_height(GTK_WIDGET(widget), &asked, nullptr);
  }
  // The status icon takes a new size only when it differs from its last by more than one.
  const int size = gtk_status_icon_get_size(icon);
  if (size <= 0 || std::abs(size - thickness) > 1 || length < asked) {
    return std::nullopt;
  }
  return area;
}

}  // namespace wgqb::browsertest
