// The painting service of the Windows host: canvases on portable pixels and
// text measured without a window, over GDI+.

#include "platform/win32/WinApi.h"

#include <objidl.h>

#include <gdiplus.h>

#include <memory>
#include <utility>

#include "platform/CanvasPeer.h"
#include "platform/Pixels.h"
#include "platform/win32/GdiplusCanvas.h"
#include "platform/win32/GdiplusSession.h"
#include "platform/win32/GdiplusText.h"

namespace {

// Owns the bitmap over the pixels and the graphics that draws on it.
class TPixelCanvas : public TGdiplusCanvas {
 public:
  TPixelCanvas(std::unique_ptr<Gdiplus::Bitmap> bitmap, std::unique_ptr<Gdiplus::Graphics> graphics,
               int scale)
      : TGdiplusCanvas(*graphics, scale),
        bitmap_(std::move(bitmap)),
        graphics_(std::move(graphics)) {}
  ~TPixelCanvas() override { graphics_->Flush(Gdiplus::FlushIntentionSync); }
  TPixelCanvas(const TPixelCanvas&) = delete;
  TPixelCanvas& operator=(const TPixelCanvas&) = delete;

 private:
  std::unique_ptr<Gdiplus::Bitmap> bitmap_;
  std::unique_ptr<Gdiplus::Graphics> graphics_;
};

}  // namespace

std::unique_ptr<ICanvasPeer> CanvasPeerOnPixels(TPixels& pixels) {
  EnsureGdiplusStarted();
  // Empty pixels have no memory to draw on: such a canvas draws nowhere.
  auto bitmap = pixels.Empty() ? std::make_unique<Gdiplus::Bitmap>(1, 1, PixelFormat32bppPARGB)
                               : BitmapOver(pixels);
  auto graphics = std::make_unique<Gdiplus::Graphics>(bitmap.get());
  PrepareGraphics(*graphics, pixels.Scale());
  const int scale = pixels.Scale();
  return std::make_unique<TPixelCanvas>(std::move(bitmap), std::move(graphics), scale);
}

TSize MeasureTextExtent(const TFont& font, const std::string& text) {
  EnsureGdiplusStarted();
  Gdiplus::Bitmap bitmap(1, 1, PixelFormat32bppPARGB);
  Gdiplus::Graphics graphics(&bitmap);
  PrepareGraphics(graphics, 1);
  return TextExtentOn(graphics, font, text);
}
