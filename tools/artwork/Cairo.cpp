/*
 * Creates the pictures the painters draw on, all through MakePicture so that they share one format
 * and way of scaling.
 */
#include "tools/artwork/Cairo.h"

Picture MakePicture(int width, int height, int scale) {
  SurfacePtr surface{
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale)};
  // At scale 2 a width of 24 has 48 pixels, yet x = 24 is still its right edge.
  cairo_surface_set_device_scale(surface.get(), scale, scale);
  ContextPtr cr{cairo_create(surface.get())};
  return Picture{std::move(surface), std::move(cr), width, height, scale};
}

Picture MakeLayer(cairo_t* cr, int width, int height) {
  double scaleX = 1;
  double scaleY = 1;
  cairo_surface_get_device_scale(cairo_get_target(cr), &scaleX, &scaleY);
  // Relies on a whole scale that is equal in both directions, as MakePicture sets it.
  return MakePicture(width, height, static_cast<int>(scaleX));
}

Picture CropPicture(const Picture& source, int x, int y, int width, int height) {
  Picture crop = MakePicture(width, height, source.scale);
  cairo_surface_flush(source.surface.get());
  cairo_set_source_surface(crop.cr.get(), source.surface.get(), -x, -y);
  // SOURCE copies transparency as it is; OVER is put back for whoever draws on the crop next.
  cairo_set_operator(crop.cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_paint(crop.cr.get());
  cairo_set_operator(crop.cr.get(), CAIRO_OPERATOR_OVER);
  return crop;
}
