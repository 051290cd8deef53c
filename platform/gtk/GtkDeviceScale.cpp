#include "platform/gtk/GtkDeviceScale.h"

#include <vector>

TSurfacePtr DeviceImage(cairo_format_t format, TSize logical, int scale) {
  TSurfacePtr image(
      cairo_image_surface_create(format, logical.Width * scale, logical.Height * scale));
  cairo_surface_set_device_scale(image.get(), scale, scale);
  return image;
}

CairoRegionPtr DeviceRegion(const cairo_region_t* logical, int scale) {
  const int count = cairo_region_num_rectangles(logical);
  std::vector<cairo_rectangle_int_t> rects(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t& rect = rects[static_cast<std::size_t>(i)];
    cairo_region_get_rectangle(logical, i, &rect);
    rect = {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
  }
  return CairoRegionPtr(cairo_region_create_rectangles(rects.data(), count));
}
