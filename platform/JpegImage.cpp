#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <new>

#include <jpeglib.h>

#include "platform/Picture.h"

namespace {

// Base must stay the first member: libjpeg hands back a pointer to it, which OnJpegError casts to
// the whole record.
struct ErrorManager {
  jpeg_error_mgr Base;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->Message);
  std::longjmp(errors->Jump, 1);
}

// Warnings (a truncated stream above all) count as failures: the caller
// gets an error instead of a half-grey picture.
void OnJpegMessage(j_common_ptr info, int level) {
  if (level < 0) {
    OnJpegError(info);
  }
}

// Reads the header; returns false with `errors.Message` set on failure.
// Kept free of C++ objects with destructors, as are the functions below,
// because a libjpeg error leaves through longjmp.
bool StartDecoding(const std::uint8_t* data, std::size_t size, ErrorManager& errors,
                   jpeg_decompress_struct& info) {
  info.err = jpeg_std_error(&errors.Base);
  errors.Base.error_exit = OnJpegError;
  errors.Base.emit_message = OnJpegMessage;
  if (setjmp(errors.Jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  if (info.output_width > kMaxPixelSide || info.output_height > kMaxPixelSide) {
    std::snprintf(errors.Message, sizeof errors.Message, "JPEG image too large");
    jpeg_destroy_decompress(&info);
    return false;
  }
  return true;
}

// Decodes the rows into `pixels`, which have the output's size.
bool FinishDecoding(ErrorManager& errors, jpeg_decompress_struct& info, std::uint8_t* pixels,
                    int stride) {
  if (setjmp(errors.Jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels + static_cast<std::ptrdiff_t>(info.output_scanline) * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

TPixels TJPEGImage::Decode(const std::uint8_t* data, std::size_t size) const {
  ErrorManager errors{};
  jpeg_decompress_struct info{};
  if (!StartDecoding(data, size, errors, info)) {
    throw EInvalidGraphic(std::string("Invalid JPEG image: ") + errors.Message);
  }
  TPixels pixels;
  try {
    pixels = TPixels({static_cast<int>(info.output_width), static_cast<int>(info.output_height)});
  } catch (const std::bad_alloc&) {
    jpeg_destroy_decompress(&info);
    throw EInvalidGraphic("Invalid JPEG image: JPEG image too large");
  }
  if (!FinishDecoding(errors, info, pixels.Bytes(), pixels.Stride())) {
    throw EInvalidGraphic(std::string("Invalid JPEG image: ") + errors.Message);
  }
  return pixels;
}
