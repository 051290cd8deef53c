#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <vector>

#include "platform/Pixels.h"

// The icon picture: the given pixels, or a plain launcher mark when there
// are none.
GdkPixbuf* TrayIconPixbuf(const TPixels* icon);

// The picture as the StatusNotifierItem's IconPixmap wants it: ARGB32 in
// network byte order, not premultiplied.
struct TTrayPixmap {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Argb;
};
TTrayPixmap TrayIconPixmap(const TPixels* icon);
