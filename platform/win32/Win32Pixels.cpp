#include "platform/win32/Win32Pixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// One channel (at `shift`) of a pixel of `pixels` at (x, y) in 1/256 pixel
// steps, interpolated between its four neighbours. Premultiplied colours
// interpolate without dark fringes.
std::uint32_t Sample(const TPixels& pixels, int fx, int fy) {
  const int x0 = std::clamp(fx >> 8, 0, pixels.Width() - 1);
  const int y0 = std::clamp(fy >> 8, 0, pixels.Height() - 1);
  const int x1 = std::min(x0 + 1, pixels.Width() - 1);
  const int y1 = std::min(y0 + 1, pixels.Height() - 1);
  const std::uint32_t wx = static_cast<std::uint32_t>(std::clamp(fx - (x0 << 8), 0, 255));
  const std::uint32_t wy = static_cast<std::uint32_t>(std::clamp(fy - (y0 << 8), 0, 255));
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const auto channel = [&](int x, int y) { return (pixels.At(x, y) >> shift) & 0xFFU; };
    const std::uint32_t top = channel(x0, y0) * (256 - wx) + channel(x1, y0) * wx;
    const std::uint32_t bottom = channel(x0, y1) * (256 - wx) + channel(x1, y1) * wx;
    result |= (((top * (256 - wy) + bottom * wy) >> 16) & 0xFFU) << shift;
  }
  return result;
}

void Resample(const TPixels& pixels, std::uint32_t* target, TSize size) {
  for (int y = 0; y < size.Height; ++y) {
    // Pixel centres map onto pixel centres.
    const int fy = ((2 * y + 1) * pixels.Height() * 128) / size.Height - 128;
    for (int x = 0; x < size.Width; ++x) {
      const int fx = ((2 * x + 1) * pixels.Width() * 128) / size.Width - 128;
      target[static_cast<std::ptrdiff_t>(y) * size.Width + x] = Sample(pixels, fx, fy);
    }
  }
}

std::uint32_t Unpremultiplied(std::uint32_t pixel) {
  const std::uint32_t alpha = pixel >> 24;
  if (alpha == 0 || alpha == 255) {
    return alpha == 0 ? 0 : pixel;
  }
  std::uint32_t result = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t channel = (pixel >> shift) & 0xFFU;
    result |= std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha) << shift;
  }
  return result;
}

}  // namespace

BITMAPINFO TopDownDibInfo(TSize size) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size.Width;
  info.bmiHeader.biHeight = -size.Height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

TDibSection::TDibSection(TSize size) : size_(size) {
  const BITMAPINFO info = TopDownDibInfo(size);
  void* bits = nullptr;
  bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  bits_ = static_cast<std::uint32_t*>(bits);
}

TDibSection::TDibSection(const TPixels& pixels, TSize size) : TDibSection(size) {
  if (bits_ == nullptr || pixels.Empty()) {
    return;
  }
  if (size.Width == pixels.Width() && size.Height == pixels.Height()) {
    std::memcpy(bits_, pixels.Bytes(),
                static_cast<std::size_t>(pixels.Stride()) * static_cast<std::size_t>(size.Height));
    return;
  }
  Resample(pixels, bits_, size);
}

TIconHandle IconFromPixels(const TPixels& pixels) {
  if (pixels.Empty()) {
    return nullptr;
  }
  const TSize size{pixels.Width(), pixels.Height()};
  TDibSection colour(size);
  if (colour.Bits() == nullptr) {
    return nullptr;
  }
  // An icon's colour bitmap holds straight, not premultiplied, alpha.
  for (int y = 0; y < size.Height; ++y) {
    const std::uint32_t* row = pixels.Row(y);
    std::transform(row, row + size.Width,
                   colour.Bits() + static_cast<std::ptrdiff_t>(y) * size.Width, Unpremultiplied);
  }
  // The mask is ignored where the colour bitmap has alpha, but must exist.
  const std::vector<std::uint8_t> maskBits(
      static_cast<std::size_t>((size.Width + 15) / 16 * 2) * static_cast<std::size_t>(size.Height),
      0);
  const TBitmapHandle mask(CreateBitmap(size.Width, size.Height, 1, 1, maskBits.data()));
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = colour.Bitmap();
  info.hbmMask = mask.get();
  return TIconHandle(CreateIconIndirect(&info));
}
