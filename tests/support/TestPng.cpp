/*
 * Encodes premultiplied pixels as PNG, in memory or into a file, and makes pictures of one colour.
 * EncodePng first converts to straight alpha; libpng then passes its output piece by piece to
 * AppendBytes, which extends the vector that EncodePng returns and WritePngFile stores.
 */
#include "tests/support/TestPng.h"

#include <png.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Adding alpha / 2 rounds to the nearest value: channel 64 at alpha 128 gives (16320 + 64) / 128 =
// 128. Alpha 0 would divide by zero, and its colour is lost anyway, so it becomes 0.
std::uint8_t Unpremultiplied(std::uint32_t channel, std::uint32_t alpha) {
  return static_cast<std::uint8_t>(alpha == 0 ? 0 : (channel * 255 + alpha / 2) / alpha);
}

// Straight RGBA rows of the premultiplied pixels.
std::vector<std::uint8_t> StraightRows(const TPixels& pixels) {
  std::vector<std::uint8_t> rows;
  rows.reserve(static_cast<std::size_t>(pixels.Width()) * pixels.Height() * 4);
  for (int y = 0; y < pixels.Height(); ++y) {
    for (int x = 0; x < pixels.Width(); ++x) {
      const std::uint32_t p = pixels.At(x, y);
      const std::uint32_t a = p >> 24;
      rows.insert(rows.end(),
                  {Unpremultiplied((p >> 16) & 0xFF, a), Unpremultiplied((p >> 8) & 0xFF, a),
                   Unpremultiplied(p & 0xFF, a), static_cast<std::uint8_t>(a)});
    }
  }
  return rows;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const TPixels& pixels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> rows = StraightRows(pixels);
  // A libpng error jumps back here. Both vectors are built before this point, so the jump skips no
  // destructor of theirs and the throw releases them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("the test picture was not encoded");
  }
  png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.Width()),
               static_cast<png_uint_32>(pixels.Height()), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < pixels.Height(); ++y) {
    png_write_row(png, rows.data() + static_cast<std::size_t>(y) * pixels.Width() * 4);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

void WritePngFile(const TPixels& pixels, const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = EncodePng(pixels);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open ignores the write and stays failed, so this also catches a bad
  // path.
  if (!file) {
    throw std::runtime_error("the test picture was not written");
  }
}

TPixels UniformPixels(TSize size, TColor colour, std::uint8_t alpha) {
  TPixels pixels(size);
  // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
  auto premultiplied = [alpha](std::uint32_t c) { return (c * alpha + 127) / 255; };
  const std::uint32_t pixel = static_cast<std::uint32_t>(alpha) << 24 |
                              premultiplied(RedOf(colour)) << 16 |
                              premultiplied(GreenOf(colour)) << 8 | premultiplied(BlueOf(colour));
  for (int y = 0; y < pixels.Height(); ++y) {
    std::fill(pixels.Row(y), pixels.Row(y) + pixels.Width(), pixel);
  }
  return pixels;
}
