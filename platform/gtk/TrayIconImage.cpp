/*
 * Turns a tray icon's pixels into the two forms the backends need: a GdkPixbuf, and raw bytes to
 * send over D-Bus. Both start from the same cairo surface, which wraps the given pixels or holds a
 * drawn mark when there are none, so the fallback looks alike in either. GDK converts the pixbuf;
 * the byte form undoes cairo's premultiplied alpha here.
 */
#include "platform/gtk/TrayIconImage.h"

#include <gdk/gdk.h>

#include <memory>

#include "platform/cairo/Surface.h"

namespace {

constexpr int kDefaultSize = 22;

// A rounded square in the launcher's colours, for when no icon is given.
TSurfacePtr DefaultIcon() {
  TSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kDefaultSize, kDefaultSize));
  TCairoPtr cr(cairo_create(surface.get()));
  cairo_set_source_rgb(cr.get(), 0.15, 0.25, 0.55);
  cairo_rectangle(cr.get(), 1, 1, kDefaultSize - 2, kDefaultSize - 2);
  cairo_fill(cr.get());
  cairo_set_source_rgb(cr.get(), 1.0, 0.85, 0.2);
  cairo_arc(cr.get(), kDefaultSize / 2.0, kDefaultSize / 2.0, kDefaultSize / 4.0, 0, 6.2832);
  cairo_fill(cr.get());
  cairo_surface_flush(surface.get());
  return surface;
}

// The icon's surface lives no longer than the icon.
TSurfacePtr IconOrDefault(const TPixels* icon) {
  if (icon == nullptr || icon->Empty()) {
    return DefaultIcon();
  }
  return SurfaceOver(*icon);
}

}  // namespace

// The result is a new reference with its own copy of the pixels, so the surface may go on return;
// the caller must release it.
GdkPixbuf* TrayIconPixbuf(const TPixels* icon) {
  TSurfacePtr surface = IconOrDefault(icon);
  return gdk_pixbuf_get_from_surface(surface.get(), 0, 0,
                                     cairo_image_surface_get_width(surface.get()),
                                     cairo_image_surface_get_height(surface.get()));
}

TTrayPixmap TrayIconPixmap(const TPixels* icon) {
  TSurfacePtr surface = IconOrDefault(icon);
  cairo_surface_flush(surface.get());
  TTrayPixmap pixmap{cairo_image_surface_get_width(surface.get()),
                     cairo_image_surface_get_height(surface.get()),
                     {}};
  const int stride = cairo_image_surface_get_stride(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  pixmap.Argb.reserve(static_cast<std::size_t>(pixmap.Width) * pixmap.Height * 4);
  for (int y = 0; y < pixmap.Height; ++y) {
    // Rows may be padded, so they are found by stride in bytes, not by width.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < pixmap.Width; ++x) {
      std::uint32_t pixel = row[x];
      std::uint8_t alpha = pixel >> 24;
      // Cairo stores colour already multiplied by alpha. With alpha 128 a stored 64 becomes 64 *
      // 255 / 128 = 127; alpha 0 gives 0, which also avoids the division by zero.
      auto unpremultiply = [alpha](std::uint32_t channel) -> std::uint8_t {
        return alpha == 0 ? 0 : static_cast<std::uint8_t>((channel & 0xFF) * 255 / alpha);
      };
      pixmap.Argb.push_back(alpha);
      pixmap.Argb.push_back(unpremultiply(pixel >> 16));
      pixmap.Argb.push_back(unpremultiply(pixel >> 8));
      pixmap.Argb.push_back(unpremultiply(pixel));
    }
  }
  return pixmap;
}
