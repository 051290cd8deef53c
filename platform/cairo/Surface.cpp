/*
 * Moves pixels between cairo image surfaces and portable pixels, carrying the device scale along.
 * SurfaceOver shares the memory while PixelsOf copies it, so only the copy is independent of its
 * source.
 */
#include "platform/cairo/Surface.h"

#include <algorithm>
#include <cstring>

TSurfacePtr DeviceImage(cairo_format_t format, TSize logical, int scale) {
  // A negative side counts as 0; 100 x 20 at scale 2 allocates 200 x 40 pixels.
  TSurfacePtr image(cairo_image_surface_create(format, std::max(logical.Width, 0) * scale,
                                               std::max(logical.Height, 0) * scale));
  cairo_surface_set_device_scale(image.get(), scale, scale);
  return image;
}

int DeviceScaleOf(cairo_t* context) {
  double x = 1;
  double y = 1;
  cairo_surface_get_device_scale(cairo_get_target(context), &x, &y);
  // The fraction is dropped: 1.5 gives 1, and 0.5 would give 0 but is raised to 1.
  return std::max(1, static_cast<int>(x));
}

TSurfacePtr SurfaceOver(const TPixels& pixels) {
  // cairo only reads a source surface; a canvas on the pixels owns them.
  auto* data = const_cast<std::uint8_t*>(pixels.Bytes());
  TSurfacePtr surface(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, pixels.Width(),
                                                          pixels.Height(), pixels.Stride()));
  cairo_surface_set_device_scale(surface.get(), pixels.Scale(), pixels.Scale());
  return surface;
}

TPixels PixelsOf(cairo_surface_t* image) {
  // Pending drawing must reach the image memory before it is read below.
  cairo_surface_flush(image);
  double scale = 1;
  cairo_surface_get_device_scale(image, &scale, &scale);
  const bool opaque = cairo_image_surface_get_format(image) == CAIRO_FORMAT_RGB24;
  TPixels pixels({cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)},
                 static_cast<int>(scale));
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < pixels.Height(); ++y) {
    std::memcpy(pixels.Row(y), data + static_cast<std::ptrdiff_t>(y) * stride,
                static_cast<std::size_t>(pixels.Stride()));
    if (opaque) {
      for (int x = 0; x < pixels.Width(); ++x) {
        // RGB24 leaves the top byte undefined, so it is set to full alpha: 0x00123456 becomes
        // 0xFF123456.
        pixels.Row(y)[x] |= 0xFF000000u;
      }
    }
  }
  return pixels;
}
