#pragma once

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <vector>

// The icon picture: the given ARGB32 surface, or a plain launcher mark when
// there is none.
GdkPixbuf* TrayIconPixbuf(cairo_surface_t* icon);

// The picture as the StatusNotifierItem's IconPixmap wants it: ARGB32 in
// network byte order, not premultiplied.
struct TTrayPixmap {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Argb;
};
TTrayPixmap TrayIconPixmap(cairo_surface_t* icon);
