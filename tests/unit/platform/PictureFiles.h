#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Picture files for tests, written into a folder of their own.
class PictureFiles {
 public:
  PictureFiles();
  ~PictureFiles();

  // A PNG whose left half is opaque red and whose right half is blue at
  // alpha 0x80.
  std::string HalfTransparentPng(int width, int height, const std::string& name = "alpha.png");
  // An opaque JPEG in one colour (r, g, b).
  std::string SolidJpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                        const std::string& name = "solid.jpg");
  // A copy of `path` cut to its first `bytes` bytes, or with bytes garbled.
  std::string Truncated(const std::string& path, std::size_t bytes, const std::string& name);
  std::string Garbled(const std::string& path, const std::string& name);
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes);
  static std::vector<std::uint8_t> Read(const std::string& path);

 private:
  std::string folder_;
};
