/*
 * Writes finished pictures to disk as PNG or JPEG while keeping the login colour key out of the
 * result. Both writers first turn the scale 1 name into the scaled one and create the folder. The
 * PNG path can fix the pixels beforehand, because the format stores them exactly. The JPEG path is
 * lossy, so it writes the file, decodes it again and throws if the key turned up. Failures to open
 * or write a file are also reported as std::runtime_error.
 */
#include "tools/artwork/ImageFile.h"

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kJpegQuality = 93;

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Does not return null: a failed open throws with the path in the message, so callers use the
// handle unchecked.
FilePtr OpenFile(const std::filesystem::path& path, const char* mode) {
  FilePtr file{std::fopen(path.c_str(), mode)};
  if (!file) {
    throw std::runtime_error("cannot open " + path.string());
  }
  return file;
}

bool IsColourKey(unsigned char red, unsigned char green, unsigned char blue) {
  return red == kColourKeyRed && green == kColourKeyGreen && blue == kColourKeyBlue;
}

// Reads back a written JPEG and reports whether any pixel decodes to the colour key.
bool JpegContainsColourKey(const std::filesystem::path& path) {
  FilePtr file = OpenFile(path, "rb");
  jpeg_decompress_struct decoder{};
  jpeg_error_mgr errors{};
  decoder.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&decoder);
  jpeg_stdio_src(&decoder, file.get());
  jpeg_read_header(&decoder, TRUE);
  // Asking for RGB output fixes three bytes per pixel, which the row buffer size and the x * 3
  // indexing below rely on.
  decoder.out_color_space = JCS_RGB;
  jpeg_start_decompress(&decoder);
  std::vector<unsigned char> row(static_cast<size_t>(decoder.output_width) * 3);
  bool found = false;
  // The loop reads on after a match, since libjpeg expects all scanlines to be consumed before
  // jpeg_finish_decompress.
  while (decoder.output_scanline < decoder.output_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_read_scanlines(&decoder, rows, 1);
    for (size_t x = 0; x < decoder.output_width; ++x) {
      found = found || IsColourKey(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
    }
  }
  jpeg_finish_decompress(&decoder);
  jpeg_destroy_decompress(&decoder);
  return found;
}

// Cairo stores premultiplied 0xAARRGGBB words; this visits each pixel's unpremultiplied colour.
template <typename Visit>
void ForEachPixel(Picture& picture, Visit visit) {
  // The flush before and the dirty mark after are what cairo requires around direct access to
  // pixel memory. Rows are stepped by stride, which may be larger than the width times four.
  cairo_surface_t* surface = picture.surface.get();
  cairo_surface_flush(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < picture.PixelHeight(); ++y) {
    auto* line = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < picture.PixelWidth(); ++x) {
      visit(line[x]);
    }
  }
  cairo_surface_mark_dirty(surface);
}

void MoveOffColourKey(Picture& picture) {
  ForEachPixel(picture, [](uint32_t& pixel) {
    const unsigned alpha = pixel >> 24;
    // At alpha 255 the premultiplied channels equal the real colour, so they can be compared
    // directly. Other pixels are left as they are.
    if (alpha != 255) {
      return;
    }
    if (IsColourKey((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF)) {
      // Adds one to the lowest byte, which is blue: 0xFF85701A becomes 0xFF85701B. Blue is 26
      // here, so nothing carries into green.
      pixel += 1;
    }
  });
}

std::filesystem::path ScaledPath(const std::filesystem::path& path, int scale) {
  if (scale == 1) {
    return path;
  }
  std::filesystem::path scaled = path;
  scaled.replace_filename(path.stem().string() + "@" + std::to_string(scale) + "x" +
                          path.extension().string());
  return scaled;
}

}  // namespace

void WritePng(Picture& picture, const std::filesystem::path& onePath) {
  const std::filesystem::path path = ScaledPath(onePath, picture.scale);
  // This edits the caller's picture, not a copy.
  MoveOffColourKey(picture);
  std::filesystem::create_directories(path.parent_path());
  if (cairo_surface_write_to_png(picture.surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

void WriteJpeg(Picture& picture, const std::filesystem::path& onePath) {
  const std::filesystem::path path = ScaledPath(onePath, picture.scale);
  std::filesystem::create_directories(path.parent_path());
  // The cast comes first so that the whole product is computed in size_t.
  std::vector<unsigned char> rgb(static_cast<size_t>(picture.PixelWidth()) * picture.PixelHeight() *
                                 3);
  size_t next = 0;
  ForEachPixel(picture, [&](uint32_t& pixel) {
    // Flattened on black: premultiplied channels are the composited colour.
    rgb[next++] = (pixel >> 16) & 0xFF;
    rgb[next++] = (pixel >> 8) & 0xFF;
    rgb[next++] = pixel & 0xFF;
  });
  {
    // The file handle lives only in this block, so the file is closed before it is opened again
    // for the check.
    FilePtr file = OpenFile(path, "wb");
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    jpeg_stdio_dest(&encoder, file.get());
    encoder.image_width = picture.PixelWidth();
    encoder.image_height = picture.PixelHeight();
    encoder.input_components = 3;
    encoder.in_color_space = JCS_RGB;
    // The defaults depend on the colour space set above and overwrite the quality and sampling
    // settings, so those two must come after this call.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, kJpegQuality, TRUE);
    // Full colour resolution: the button glyphs are a few pixels wide.
    for (int component = 0; component < encoder.num_components; ++component) {
      encoder.comp_info[component].h_samp_factor = 1;
      encoder.comp_info[component].v_samp_factor = 1;
    }
    jpeg_start_compress(&encoder, TRUE);
    const size_t rowBytes = static_cast<size_t>(picture.PixelWidth()) * 3;
    while (encoder.next_scanline < encoder.image_height) {
      JSAMPROW rows[] = {rgb.data() + encoder.next_scanline * rowBytes};
      jpeg_write_scanlines(&encoder, rows, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
  }
  // Compression can shift a neighbouring colour onto the key, so only the decoded file shows
  // whether it is free of it.
  if (JpegContainsColourKey(path)) {
    throw std::runtime_error(path.string() + " decodes to the login colour key");
  }
}
