/*
 * Decodes the pictures built into the program and checks them against the sizes the windows
 * expect, at normal and at double resolution. Decode fetches the bytes by name and passes them to
 * libjpeg or cairo, and both paths end in the same Pixels form, so the tests need not care about
 * the file type. Unknown names must give no bytes, and the login pictures must also be opaque and
 * avoid one particular colour.
 */
#include "assets/DesignData.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A decoded picture as 0xAARRGGBB words (alpha 255 for JPEG).
struct Pixels {
  // Both sizes stay 0 when nothing could be decoded, so a missing picture shows up as a wrong
  // size.
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

Pixels DecodeJpeg(std::span<const unsigned char> bytes) {
  jpeg_decompress_struct decoder{};
  jpeg_error_mgr errors{};
  // The standard handler ends the process on a fatal error, so a damaged JPEG stops the test run
  // instead of giving empty Pixels.
  decoder.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&decoder);
  jpeg_mem_src(&decoder, bytes.data(), bytes.size());
  jpeg_read_header(&decoder, TRUE);
  // This has to come after the header is read, which sets the defaults, and before decompression
  // starts. It guarantees three bytes per pixel below.
  decoder.out_color_space = JCS_RGB;
  jpeg_start_decompress(&decoder);
  Pixels pixels{
      static_cast<int>(decoder.output_width), static_cast<int>(decoder.output_height), {}};
  std::vector<unsigned char> row(decoder.output_width * 3);
  while (decoder.output_scanline < decoder.output_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_read_scanlines(&decoder, rows, 1);
    for (size_t x = 0; x < decoder.output_width; ++x) {
      // Packs one pixel: the bytes 133, 112, 26 become 0xFF85701A.
      pixels.argb.push_back(0xFF000000u | row[x * 3] << 16 | row[x * 3 + 1] << 8 | row[x * 3 + 2]);
    }
  }
  jpeg_finish_decompress(&decoder);
  jpeg_destroy_decompress(&decoder);
  return pixels;
}

// The read position that cairo's callback carries from one call to the next.
struct PngReader {
  std::span<const unsigned char> bytes;
  size_t offset = 0;
};

// Cairo asks for an exact number of bytes and takes success to mean that all of them were
// delivered, so a request past the end fails as a whole and copies nothing.
cairo_status_t ReadPngBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  if (reader->offset + length > reader->bytes.size()) {
    return CAIRO_STATUS_READ_ERROR;
  }
  std::memcpy(data, reader->bytes.data() + reader->offset, length);
  reader->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

Pixels DecodePng(std::span<const unsigned char> bytes) {
  PngReader reader{bytes};
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create_from_png_stream(ReadPngBytes, &reader), cairo_surface_destroy);
  // Cairo reports a failure through a surface in an error state, not through a null pointer, so
  // the status has to be asked.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    return {};
  }
  Pixels pixels{cairo_image_surface_get_width(surface.get()),
                cairo_image_surface_get_height(surface.get()),
                {}};
  const int stride = cairo_image_surface_get_stride(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const bool hasAlpha = cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_ARGB32;
  for (int y = 0; y < pixels.height; ++y) {
    // The stride counts bytes and may be larger than four times the width, so each row is located
    // separately.
    const auto* line = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < pixels.width; ++x) {
      // Without an alpha channel the top byte of a cairo pixel is undefined; it is set to 255 to
      // match the JPEG path.
      pixels.argb.push_back(hasAlpha ? line[x] : (line[x] | 0xFF000000u));
    }
  }
  return pixels;
}

// The picture's bytes, or those of its version at twice the resolution.
Pixels Decode(std::string_view name, bool twice = false) {
  // An unknown name gives no bytes and returns empty Pixels before either decoder sees them.
  const auto bytes = twice ? DesignData2x(name) : DesignData(name);
  if (bytes.empty()) {
    return {};
  }
  return name.ends_with(".png") ? DecodePng(bytes) : DecodeJpeg(bytes);
}

// The size is the one at normal resolution, kept for each picture because the states of one button
// can differ: kMainMaxCheckDown is 26 wide, kMainMaxCheck 27.
struct Picture {
  std::string_view name;
  int width;
  int height;
};

// The sizes the windows are laid out for.
constexpr Picture kPictures[] = {
    {design::kLoginMin, 46, 22},         {design::kLoginClose, 46, 22},
    {design::kLoginHome, 74, 28},        {design::kLoginHomeOver, 74, 28},
    {design::kLoginPay, 74, 28},         {design::kLoginPayOver, 74, 28},
    {design::kLoginForum, 74, 28},       {design::kLoginForumOver, 74, 28},
    {design::kLoginService, 74, 28},     {design::kLoginServiceOver, 74, 28},
    {design::kMainTitle, 1500, 50},      {design::kMainFoot, 712, 11},
    {design::kMainLogo, 24, 24},         {design::kMainSetting, 55, 24},
    {design::kMainSettingOver, 55, 24},  {design::kMainBossKey, 29, 24},
    {design::kMainBossKeyOver, 29, 24},  {design::kMainBossKeyDown, 29, 24},
    {design::kMainMin, 26, 24},          {design::kMainMinOver, 26, 24},
    {design::kMainMinDown, 26, 24},      {design::kMainMax, 27, 24},
    {design::kMainMaxOver, 27, 24},      {design::kMainMaxDown, 27, 24},
    {design::kMainMaxCheck, 27, 24},     {design::kMainMaxCheckOver, 27, 24},
    {design::kMainMaxCheckDown, 26, 24}, {design::kMainClose, 28, 24},
    {design::kMainCloseOver, 28, 24},    {design::kMainCloseDown, 28, 24},
    {design::kPopupBack, 258, 160},      {design::kAppIcon256, 256, 256},
    {design::kAppIcon48, 48, 48},        {design::kAppIcon16, 16, 16},
};

TEST(DesignDataTest, EveryPictureDecodesInItsLayoutSize) {
  for (const Picture& picture : kPictures) {
    const Pixels pixels = Decode(picture.name);
    EXPECT_EQ(pixels.width, picture.width) << picture.name;
    EXPECT_EQ(pixels.height, picture.height) << picture.name;
  }
}

TEST(DesignDataTest, EveryPictureHasAVersionAtExactlyTwiceItsSize) {
  for (const Picture& picture : kPictures) {
    const Pixels pixels = Decode(picture.name, true);
    // The login window's minimise picture, 46 by 22, must therefore come out as 92 by 44.
    EXPECT_EQ(pixels.width, 2 * picture.width) << picture.name;
    EXPECT_EQ(pixels.height, 2 * picture.height) << picture.name;
  }
}

TEST(DesignDataTest, UnknownNameGivesNoBytes) {
  // A name must match in full; "login/min" lacks its extension and is as unknown as the empty
  // name.
  for (std::string_view name : {"login/none.jpg", "", "login/min"}) {
    EXPECT_TRUE(DesignData(name).empty()) << name;
    EXPECT_TRUE(DesignData2x(name).empty()) << name;
  }
}

// The login window turns its colour key (red 133, green 112, blue 26) see-through; a button
// pixel of that colour, or a half-transparent one blended over it, would show a hole.
TEST(DesignDataTest, LoginPicturesAreOpaqueAndFreeOfTheColourKey) {
  // The key as an opaque pixel: 133, 112 and 26 are 0x85, 0x70 and 0x1A.
  constexpr uint32_t kColourKey = 0xFF85701Au;
  for (const Picture& picture : kPictures) {
    if (!picture.name.starts_with("login/")) {
      continue;
    }
    for (bool twice : {false, true}) {
      const Pixels pixels = Decode(picture.name, twice);
      // Without this check a picture that failed to decode would pass, since the loop below would
      // have no pixels to look at.
      ASSERT_FALSE(pixels.argb.empty()) << picture.name << (twice ? " at 2x" : "");
      for (uint32_t pixel : pixels.argb) {
        // JPEG pixels are given alpha 255 when decoded, so only a PNG can fail here. ASSERT stops
        // at the first bad pixel instead of reporting thousands.
        ASSERT_EQ(pixel >> 24, 0xFFu) << picture.name << (twice ? " at 2x" : "");
        ASSERT_NE(pixel, kColourKey) << picture.name << (twice ? " at 2x" : "");
      }
    }
  }
}

}  // namespace
