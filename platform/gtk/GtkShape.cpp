/*
 * Builds window shapes from image pixels. Both public functions supply a test for one pixel, and
 * RegionOfRuns() scans the rows and joins neighbouring kept pixels into rectangles one pixel high.
 */
#include "platform/gtk/GtkShape.h"

#include <cstdint>
#include <vector>

namespace {

// Adds each horizontal run of kept pixels of each row to the region.
template <class Keep>
CairoRegionPtr RegionOfRuns(cairo_surface_t* image, Keep keep) {
  std::vector<cairo_rectangle_int_t> runs;
  // Pending drawing must reach the pixel memory before it is read directly.
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < height; ++y) {
    // The stride counts bytes and may exceed width * 4, so the row start is found before the cast
    // to pixels.
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    int x = 0;
    while (x < width) {
      while (x < width && !keep(row[x])) {
        ++x;
      }
      const int start = x;
      while (x < width && keep(row[x])) {
        ++x;
      }
      // A row ending in dropped pixels leaves an empty run, which is skipped. Kept pixels 1, 2 and
      // 4 give {1, y, 2, 1} and {4, y, 1, 1}.
      if (x > start) {
        runs.push_back({start, y, x - start, 1});
      }
    }
  }
  return CairoRegionPtr(cairo_region_create_rectangles(runs.data(), static_cast<int>(runs.size())));
}

}  // namespace

CairoRegionPtr RegionWithoutColor(cairo_surface_t* image, TColor key) {
  const std::uint32_t keyPixel = static_cast<std::uint32_t>(RedOf(key)) << 16 |
                                 static_cast<std::uint32_t>(GreenOf(key)) << 8 | BlueOf(key);
  // The top byte is masked off because it is alpha or, in RGB24, undefined.
  return RegionOfRuns(image,
                      [keyPixel](std::uint32_t pixel) { return (pixel & 0xFFFFFF) != keyPixel; });
}

CairoRegionPtr RegionWithAlpha(cairo_surface_t* image) {
  return RegionOfRuns(image, [](std::uint32_t pixel) { return (pixel >> 24) != 0; });
}
