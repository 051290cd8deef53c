#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Types.h"

// The portable form of a picture: premultiplied 32-bit pixels, each a
// native-endian 0xAARRGGBB word (alpha in the top byte, every colour already
// multiplied by it), in rows of Stride() bytes from the top. Width and height
// count device pixels; the device scale says how many of them make one
// logical pixel along each axis, so a picture for a scale-2 display holds
// twice the pixels of its logical size in both directions. Every backend
// turns these into what it draws with (a cairo surface, a DIB section).
// The longest side of pixels a decoder makes.
inline constexpr unsigned kMaxPixelSide = 32767;

class TPixels {
 public:
  TPixels() = default;
  // Fully transparent pixels; an empty size gives empty pixels.
  TPixels(TSize deviceSize, int scale = 1)
      : width_(std::max(deviceSize.Width, 0)),
        height_(std::max(deviceSize.Height, 0)),
        scale_(std::max(scale, 1)) {
    if (width_ == 0 || height_ == 0) {
      width_ = 0;
      height_ = 0;
    }
    data_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return width_ * 4; }
  int Scale() const { return scale_; }
  void SetScale(int scale) { scale_ = scale; }
  // The size in logical pixels.
  TSize LogicalSize() const { return {width_ / scale_, height_ / scale_}; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  std::uint32_t* Row(int y) { return data_.data() + static_cast<std::ptrdiff_t>(y) * width_; }
  const std::uint32_t* Row(int y) const {
    return data_.data() + static_cast<std::ptrdiff_t>(y) * width_;
  }
  std::uint32_t At(int x, int y) const { return Row(y)[x]; }
  std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(data_.data()); }
  const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(data_.data()); }

 private:
  int width_ = 0;
  int height_ = 0;
  int scale_ = 1;
  std::vector<std::uint32_t> data_;
};
