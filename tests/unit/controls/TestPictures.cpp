/*
 * Makes pictures of one colour for the control tests and reads their colour back. PNG, JPEG and
 * icon pictures are first encoded in memory and then loaded through the graphic class itself, so a
 * test gets an object that went through the real decoder. TBitmap is filled directly on its
 * canvas.
 */
#include "tests/unit/controls/TestPictures.h"

#include <jpeglib.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPng.h"

namespace {

std::vector<unsigned char> SolidJpegBytes(int width, int height, TColor colour) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // Must come before jpeg_create_compress, which already reports its errors through this manager.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // A null buffer and a size of 0 make libjpeg allocate the memory and enlarge it as needed;
  // releasing it is left to the caller.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Derives its defaults from in_color_space, so the input format has to be set before it.
  jpeg_set_defaults(&info);
  // Even the best quality is lossy, so compare the result with NearColour and a tolerance.
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row;
  for (int x = 0; x < width; ++x) {
    row.insert(row.end(), {RedOf(colour), GreenOf(colour), BlueOf(colour)});
  }
  // jpeg_write_scanlines advances next_scanline, which ends the loop; the same row serves for each
  // line.
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The buffer and its size are final only after jpeg_finish_compress, and destroying the
  // compressor does not free the buffer.
  std::vector<unsigned char> bytes(buffer, buffer + size);
  free(buffer);
  return bytes;
}

template <class T>
std::unique_ptr<T> Decoded(const std::vector<unsigned char>& bytes) {
  auto graphic = std::make_unique<T>();
  graphic->LoadFromMemory(bytes.data(), bytes.size());
  return graphic;
}

}  // namespace

std::unique_ptr<TBitmap> SolidBitmap(int width, int height, TColor colour) {
  auto bitmap = std::make_unique<TBitmap>(width, height);
  bitmap->Canvas().Brush().Color = colour;
  bitmap->Canvas().FillRect({0, 0, width, height});
  return bitmap;
}

std::vector<unsigned char> SolidPngBytes(int width, int height, TColor colour) {
  const std::vector<std::uint8_t> bytes = EncodePng(UniformPixels({width, height}, colour));
  return {bytes.begin(), bytes.end()};
}

std::unique_ptr<TPngImage> SolidPng(int width, int height, TColor colour) {
  return Decoded<TPngImage>(SolidPngBytes(width, height, colour));
}

std::unique_ptr<TJPEGImage> SolidJpeg(int width, int height, TColor colour) {
  return Decoded<TJPEGImage>(SolidJpegBytes(width, height, colour));
}

// Loads the icon from PNG data, not from an icon file.
std::unique_ptr<TIcon> SolidIcon(int width, int height, TColor colour) {
  return Decoded<TIcon>(SolidPngBytes(width, height, colour));
}

void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  // The temporary stream is closed at the end of the statement, so the file can be read right
  // after the call.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Looks at the top left pixel alone, which is enough for a picture of one colour. No graphic, or
// one without pixels, gives nullopt.
std::optional<TColor> ColourOf(const TPicture& picture) {
  const TGraphic* graphic = picture.Graphic();
  if (graphic == nullptr || graphic->Pixels() == nullptr) {
    return std::nullopt;
  }
  const std::uint32_t argb = graphic->Pixels()->At(0, 0);
  return RGBColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// Each channel is judged by itself and the limit is inclusive: with 40, a red of 200 matches 160
// but not 159.
bool NearColour(TColor a, TColor b, int tolerance) {
  return std::abs(RedOf(a) - RedOf(b)) <= tolerance &&
         std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
         std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

TTempFolder::TTempFolder() {
  path_ = MakeTemporaryFolder("wgqb-controls-");
}

TTempFolder::~TTempFolder() {
  // The overload with an error code does not throw for file system errors, which matters in a
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
