/*
 * Makes cairo images that are sized in device pixels but drawn on in logical ones, and reads that
 * scale back from a context.
 */
#include "platform/Surface.h"

#include <algorithm>

TSurfacePtr DeviceImage(cairo_format_t format, TSize logical, int scale) {
  // Negative sizes count as 0.
  TSurfacePtr image(cairo_image_surface_create(format, std::max(logical.Width, 0) * scale,
                                               std::max(logical.Height, 0) * scale));
  cairo_surface_set_device_scale(image.get(), scale, scale);
  return image;
}

int DeviceScaleOf(cairo_t* context) {
  double x = 1;
  double y = 1;
  cairo_surface_get_device_scale(cairo_get_target(context), &x, &y);
  return std::max(1, static_cast<int>(x));
}
