/*
 * Decodes PNG bytes into premultiplied pixels, for pictures and icons alike. libpng first reads
 * the header, which gives the size to check and allocate; it then writes straight BGRA into that
 * buffer, and Premultiply converts it in place.
 */
#include <png.h>

#include <cstring>
#include <new>

#include "platform/Picture.h"

namespace {

// Frees what libpng holds for the image on every way out of the decoder, the throws included.
struct PngImageGuard {
  png_image* image;
  ~PngImageGuard() { png_image_free(image); }
};

// Turns straight BGRA bytes into premultiplied native-endian ARGB32.
void Premultiply(unsigned char* pixels, int width, int height, int stride) {
  for (int y = 0; y < height; ++y) {
    unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      unsigned char* p = row + x * 4;
      std::uint32_t b = p[0], g = p[1], r = p[2], a = p[3];
      // Adding 127 before dividing by 255 rounds to the nearest value: 200 at alpha 128 gives
      // 25727 / 255 = 100.
      std::uint32_t argb = (a << 24) | (((r * a + 127) / 255) << 16) |
                           (((g * a + 127) / 255) << 8) | ((b * a + 127) / 255);
      std::memcpy(p, &argb, 4);
    }
  }
}

// Decodes a PNG with libpng's simplified reader, which reports every failure
// (corrupt or truncated data included) as a result instead of a long jump.
TPixels DecodePng(const std::uint8_t* data, std::size_t size) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng refuses an image whose version is not set beforehand.
  image.version = PNG_IMAGE_VERSION;
  PngImageGuard guard{&image};
  if (png_image_begin_read_from_memory(&image, data, size) == 0) {
    throw EInvalidGraphic(std::string("Invalid PNG image: ") + image.message);
  }
  image.format = PNG_FORMAT_BGRA;
  // Checked before the casts to int and the allocation, since the header alone dictates both
  // sides.
  if (image.width > kMaxPixelSide || image.height > kMaxPixelSide) {
    throw EInvalidGraphic("PNG image too large");
  }
  TPixels pixels;
  try {
    pixels = TPixels({static_cast<int>(image.width), static_cast<int>(image.height)});
  } catch (const std::bad_alloc&) {
    throw EInvalidGraphic("PNG image too large");
  }
  if (png_image_finish_read(&image, nullptr, pixels.Bytes(), pixels.Stride(), nullptr) == 0) {
    throw EInvalidGraphic(std::string("Invalid PNG image: ") + image.message);
  }
  Premultiply(pixels.Bytes(), pixels.Width(), pixels.Height(), pixels.Stride());
  return pixels;
}

}  // namespace

TPixels TPngImage::Decode(const std::uint8_t* data, std::size_t size) const {
  return DecodePng(data, size);
}

TPixels TIcon::Decode(const std::uint8_t* data, std::size_t size) const {
  return DecodePng(data, size);
}
