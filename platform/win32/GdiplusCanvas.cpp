#include "platform/win32/GdiplusCanvas.h"

#include <algorithm>

#include "platform/win32/BilinearScale.h"
#include "platform/win32/GdiplusText.h"

namespace {

Gdiplus::Color ColorOf(TColor color) {
  return Gdiplus::Color(255, RedOf(color), GreenOf(color), BlueOf(color));
}

Gdiplus::RectF RectOf(const TRect& rect) {
  return Gdiplus::RectF(static_cast<Gdiplus::REAL>(rect.Left), static_cast<Gdiplus::REAL>(rect.Top),
                        static_cast<Gdiplus::REAL>(rect.Width()),
                        static_cast<Gdiplus::REAL>(rect.Height()));
}

}  // namespace

std::unique_ptr<Gdiplus::Bitmap> BitmapOver(const TPixels& pixels) {
  // GDI+ only reads a source bitmap; a canvas on the pixels owns them.
  auto* data = const_cast<std::uint8_t*>(pixels.Bytes());
  return std::make_unique<Gdiplus::Bitmap>(pixels.Width(), pixels.Height(), pixels.Stride(),
                                           PixelFormat32bppPARGB, data);
}

void PrepareGraphics(Gdiplus::Graphics& graphics, int scale) {
  graphics.SetPageUnit(Gdiplus::UnitPixel);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  graphics.SetCompositingQuality(Gdiplus::CompositingQualityHighQuality);
  graphics.ScaleTransform(static_cast<Gdiplus::REAL>(scale), static_cast<Gdiplus::REAL>(scale));
}

TGdiplusCanvas::TGdiplusCanvas(Gdiplus::Graphics& graphics, int scale)
    : graphics_(graphics), scale_(std::max(scale, 1)) {}

void TGdiplusCanvas::Restore() {
  if (states_.empty()) {
    return;
  }
  graphics_.Restore(states_.back());
  states_.pop_back();
}

void TGdiplusCanvas::Translate(int dx, int dy) {
  graphics_.TranslateTransform(static_cast<Gdiplus::REAL>(dx), static_cast<Gdiplus::REAL>(dy));
}

void TGdiplusCanvas::ClipRect(const TRect& rect) {
  graphics_.IntersectClip(RectOf(rect));
}

void TGdiplusCanvas::FillRect(const TRect& rect, TColor color) {
  const Gdiplus::SolidBrush brush(ColorOf(color));
  graphics_.FillRectangle(&brush, RectOf(rect));
}

void TGdiplusCanvas::FillRoundRect(const TRect& rect, int radius, TColor color) {
  if (radius <= 0) {
    FillRect(rect, color);
    return;
  }
  const auto r = static_cast<Gdiplus::REAL>(radius);
  const Gdiplus::RectF box = RectOf(rect);
  const Gdiplus::REAL d = 2 * r;
  Gdiplus::GraphicsPath path;
  path.AddArc(box.GetRight() - d, box.Y, d, d, 270, 90);
  path.AddArc(box.GetRight() - d, box.GetBottom() - d, d, d, 0, 90);
  path.AddArc(box.X, box.GetBottom() - d, d, d, 90, 90);
  path.AddArc(box.X, box.Y, d, d, 180, 90);
  path.CloseFigure();
  const Gdiplus::SolidBrush brush(ColorOf(color));
  graphics_.FillPath(&brush, &path);
}

// The outline as filled bands: Wine's GDI+ strokes a pen without antialiasing
// and off by a pixel, and the bands give cairo's pixels everywhere.
void TGdiplusCanvas::FrameRect(const TRect& rect, const TPen& pen) {
  const Gdiplus::SolidBrush brush(ColorOf(pen.Color));
  const int w = std::max(pen.Width, 1);
  // Clockwise from the top-left corner, as cairo walks a rectangle.
  const TRect edges[] = {
      {rect.Left, rect.Top, rect.Right, rect.Top + w},
      {rect.Right - w, rect.Top + w, rect.Right, rect.Bottom},
      {rect.Left, rect.Bottom - w, rect.Right - w, rect.Bottom},
      {rect.Left, rect.Top + w, rect.Left + w, rect.Bottom - w},
  };
  if (pen.Style != TPenStyle::Dash) {
    for (const TRect& edge : edges) {
      graphics_.FillRectangle(&brush, RectOf(edge));
    }
    return;
  }
  // 6 on, 2 off, running on round the corners.
  constexpr int kOn = 6;
  constexpr int kPeriod = 8;
  int phase = 0;
  for (int i = 0; i < 4; ++i) {
    const TRect& edge = edges[i];
    const bool horizontal = i % 2 == 0;
    const bool backwards = i >= 2;
    const int length = horizontal ? edge.Width() : edge.Height();
    for (int at = 0; at < length; ++at, phase = (phase + 1) % kPeriod) {
      if (phase >= kOn) {
        continue;
      }
      const int offset = backwards ? length - 1 - at : at;
      const TRect dot =
          horizontal ? TRect{edge.Left + offset, edge.Top, edge.Left + offset + 1, edge.Bottom}
                     : TRect{edge.Left, edge.Top + offset, edge.Right, edge.Top + offset + 1};
      graphics_.FillRectangle(&brush, RectOf(dot));
    }
  }
}

void TGdiplusCanvas::DrawPixels(const TPixels& pixels, const TRect& rect) {
  const TSize logical = pixels.LogicalSize();
  if (pixels.Empty() || rect.IsEmpty() || logical.Width <= 0 || logical.Height <= 0) {
    return;
  }
  // Scaled here to the device pixels it covers, then copied one to one.
  const TPixels scaled = BilinearScale(pixels, {rect.Width() * scale_, rect.Height() * scale_});
  const auto source = BitmapOver(scaled);
  const Gdiplus::GraphicsState state = graphics_.Save();
  graphics_.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
  graphics_.DrawImage(source.get(), RectOf(rect), 0, 0, static_cast<Gdiplus::REAL>(scaled.Width()),
                      static_cast<Gdiplus::REAL>(scaled.Height()), Gdiplus::UnitPixel);
  graphics_.Restore(state);
}

void TGdiplusCanvas::DrawText(int x, int y, const TFont& font, const std::string& text) {
  DrawTextLine(graphics_, static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y), font, text);
}

TSize TGdiplusCanvas::TextExtent(const TFont& font, const std::string& text) const {
  return TextExtentOn(graphics_, font, text);
}

std::unique_ptr<IPaintBufferPeer> TGdiplusCanvas::BeginPaintBuffer(const TRect& rect) {
  return std::make_unique<TGdiplusPaintBuffer>(graphics_, rect, scale_);
}

// An empty rectangle still gets a pixel to draw on, which never reaches the target.
TGdiplusPaintBuffer::TGdiplusPaintBuffer(Gdiplus::Graphics& target, const TRect& rect, int scale)
    : target_(target),
      rect_(rect),
      scale_(scale),
      pixels_(rect.IsEmpty() ? TPixels({1, 1}, scale)
                             : TPixels({rect.Width() * scale, rect.Height() * scale}, scale)),
      bitmap_(BitmapOver(pixels_)),
      graphics_(std::make_unique<Gdiplus::Graphics>(bitmap_.get())),
      canvas_(*graphics_, scale) {
  PrepareGraphics(*graphics_, scale);
  graphics_->TranslateTransform(static_cast<Gdiplus::REAL>(-rect.Left),
                                static_cast<Gdiplus::REAL>(-rect.Top));
}

void TGdiplusPaintBuffer::SetAlpha(const TRect& rect, std::uint8_t alpha) {
  graphics_->Flush(Gdiplus::FlushIntentionSync);
  const int left = (std::max(rect.Left, rect_.Left) - rect_.Left) * scale_;
  const int top = (std::max(rect.Top, rect_.Top) - rect_.Top) * scale_;
  const int right = (std::min(rect.Right, rect_.Right) - rect_.Left) * scale_;
  const int bottom = (std::min(rect.Bottom, rect_.Bottom) - rect_.Top) * scale_;
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* row = pixels_.Row(y);
    for (int x = left; x < right; ++x) {
      row[x] = (row[x] & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24);
    }
  }
}

void TGdiplusPaintBuffer::End(bool updateTarget) {
  if (ended_) {
    return;
  }
  ended_ = true;
  if (!updateTarget || rect_.IsEmpty()) {
    return;
  }
  graphics_->Flush(Gdiplus::FlushIntentionSync);
  const Gdiplus::GraphicsState state = target_.Save();
  target_.IntersectClip(RectOf(rect_));
  target_.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  target_.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
  target_.DrawImage(bitmap_.get(), RectOf(rect_), 0, 0, static_cast<Gdiplus::REAL>(pixels_.Width()),
                    static_cast<Gdiplus::REAL>(pixels_.Height()), Gdiplus::UnitPixel);
  target_.Restore(state);
}
