#include "tools/artwork/Cairo.h"

Picture MakePicture(int width, int height) {
  SurfacePtr surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)};
  ContextPtr cr{cairo_create(surface.get())};
  return Picture{std::move(surface), std::move(cr), width, height};
}

Picture CropPicture(const Picture& source, int x, int y, int width, int height) {
  Picture crop = MakePicture(width, height);
  cairo_surface_flush(source.surface.get());
  cairo_set_source_surface(crop.cr.get(), source.surface.get(), -x, -y);
  cairo_set_operator(crop.cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_paint(crop.cr.get());
  cairo_set_operator(crop.cr.get(), CAIRO_OPERATOR_OVER);
  return crop;
}
