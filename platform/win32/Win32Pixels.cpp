#include "platform/win32/Win32Pixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32/BilinearScale.h"

namespace {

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
  const bool sameSize = size.Width == pixels.Width() && size.Height == pixels.Height();
  const TPixels scaled = sameSize ? TPixels() : BilinearScale(pixels, size);
  const TPixels& source = sameSize ? pixels : scaled;
  std::memcpy(bits_, source.Bytes(),
              static_cast<std::size_t>(source.Stride()) * static_cast<std::size_t>(size.Height));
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
