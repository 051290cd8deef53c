/*
 * Scales a region by rebuilding it from its rectangles, multiplying position and size alike so
 * that neighbouring rectangles still meet: at scale 2, {3, 1, 4, 2} becomes {6, 2, 8, 4}.
 */
#include "platform/gtk/GtkDeviceScale.h"

#include <vector>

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
