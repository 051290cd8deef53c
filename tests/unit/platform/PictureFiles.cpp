/*
 * Makes the image files that tests load, intact or damaged, in a temporary folder that lives
 * exactly as long as the object. The two generators encode a picture from scratch, while the two
 * damaging methods read a file, change its bytes in memory and store them under the given name.
 * Every method that makes a file returns its path, which is of no use once the object is
 * destroyed.
 */
#include "tests/unit/platform/PictureFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>

#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPng.h"

PictureFiles::PictureFiles() {
  folder_ = MakeTemporaryFolder("wgqb-pictures-").string();
}

PictureFiles::~PictureFiles() {
  // With an error_code, a failed removal is ignored. The throwing overload would end the test
  // program from inside a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string PictureFiles::HalfTransparentPng(int width, int height, const std::string& name) {
  // Opaque red on the left half, blue at alpha 128 on the right one.
  TPixels pixels = UniformPixels({width, height}, RGBColor(0, 0, 255), 128);
  // Integer division gives an odd column to the blue side: a width of 3 makes one red column and
  // two blue ones.
  const TPixels red = UniformPixels({width / 2, height}, RGBColor(255, 0, 0));
  for (int y = 0; y < red.Height(); ++y) {
    std::copy(red.Row(y), red.Row(y) + red.Width(), pixels.Row(y));
  }
  std::string path = folder_ + "/" + name;
  WritePngFile(pixels, path);
  return path;
}

std::string PictureFiles::SolidJpeg(int width, int height, std::uint8_t r, std::uint8_t g,
                                    std::uint8_t b, const std::string& name) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error handler has to be in place before jpeg_create_compress, which may already report
  // through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates one itself, and the caller has to free it.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first. The quality comes afterwards, or
  // the defaults would replace it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  for (int x = 0; x < width; ++x) {
    row[x * 3] = r;
    row[x * 3 + 1] = g;
    row[x * 3 + 2] = b;
  }
  // jpeg_write_scanlines advances next_scanline, which ends the loop. The same row serves for the
  // whole height.
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Buffer and size are final only after jpeg_finish_compress, and destroying the compressor does
  // not free the buffer.
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return Write(name, bytes);
}

std::string PictureFiles::Truncated(const std::string& path, std::size_t bytes,
                                    const std::string& name) {
  std::vector<std::uint8_t> data = Read(path);
  // Without the minimum, a count beyond the file's length would pad the copy with zeros.
  data.resize(std::min(bytes, data.size()));
  return Write(name, data);
}

std::string PictureFiles::Garbled(const std::string& path, const std::string& name) {
  std::vector<std::uint8_t> data = Read(path);
  // The first third stays as it was, so the start of the file still looks genuine. With 90 bytes,
  // the changed ones are 30, 37, 44 and so on.
  for (std::size_t i = data.size() / 3; i < data.size(); i += 7) {
    data[i] = static_cast<std::uint8_t>(data[i] ^ 0x5A);
  }
  return Write(name, data);
}

std::string PictureFiles::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  // A second file of the same name replaces the first, which matters when a default name is used
  // twice in one test.
  std::string path = folder_ + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<std::uint8_t> PictureFiles::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators take every byte, including those that count as white space. A file
  // that cannot be opened gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
