#pragma once

#include "platform/win32/WinApi.h"

#include <cstdint>

#include "platform/Pixels.h"
#include "platform/win32/Win32GuiHandles.h"

// Pixels in a top-down 32-bit DIB section: the layout of TPixels
// (premultiplied 0xAARRGGBB words in rows from the top), which
// UpdateLayeredWindow, AlphaBlend and icons take as they are.
class TDibSection {
 public:
  explicit TDibSection(TSize size);
  // A copy of `pixels`, resampled to `size` when that differs from theirs.
  TDibSection(const TPixels& pixels, TSize size);

  HBITMAP Bitmap() const { return bitmap_.get(); }
  TSize Size() const { return size_; }
  std::uint32_t* Bits() const { return bits_; }

 private:
  TSize size_;
  std::uint32_t* bits_ = nullptr;
  TBitmapHandle bitmap_;
};

// The header of a top-down 32-bit DIB of `size`.
BITMAPINFO TopDownDibInfo(TSize size);

// An icon made of premultiplied pixels; nullptr for empty pixels.
TIconHandle IconFromPixels(const TPixels& pixels);
