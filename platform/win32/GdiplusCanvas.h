#pragma once

#include "platform/win32/WinApi.h"

#include <objidl.h>

#include <gdiplus.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CanvasPeer.h"
#include "platform/Pixels.h"
#include "platform/Types.h"

// The canvas peer of the Win32 and headless backends on Windows: drawing
// through GDI+ on a graphics object that it does not own, whose surface has
// `scale` device pixels per logical pixel. Pixel edges lie on whole logical
// coordinates and everything is antialiased, as on cairo.
class TGdiplusCanvas : public ICanvasPeer {
 public:
  TGdiplusCanvas(Gdiplus::Graphics& graphics, int scale);

  int DeviceScale() const override { return scale_; }
  void Save() override { states_.push_back(graphics_.Save()); }
  void Restore() override;
  void Translate(int dx, int dy) override;
  void ClipRect(const TRect& rect) override;
  void FillRect(const TRect& rect, TColor color) override;
  void FillRoundRect(const TRect& rect, int radius, TColor color) override;
  void FrameRect(const TRect& rect, const TPen& pen) override;
  void DrawPixels(const TPixels& pixels, const TRect& rect) override;
  void DrawText(int x, int y, const TFont& font, const std::string& text) override;
  TSize TextExtent(const TFont& font, const std::string& text) const override;
  std::unique_ptr<IPaintBufferPeer> BeginPaintBuffer(const TRect& rect) override;

 private:
  Gdiplus::Graphics& graphics_;
  int scale_;
  std::vector<Gdiplus::GraphicsState> states_;
};

// A GDI+ bitmap over the memory of `pixels` (premultiplied ARGB, without a
// copy): it must not outlive them, and drawing on it changes them.
std::unique_ptr<Gdiplus::Bitmap> BitmapOver(const TPixels& pixels);

// Sets up `graphics` for TGdiplusCanvas on a surface of `scale`.
void PrepareGraphics(Gdiplus::Graphics& graphics, int scale);

// A paint buffer over a GDI+ target: premultiplied pixels of the rectangle at
// the target's device scale, copied over the rectangle in one step at the end.
class TGdiplusPaintBuffer : public IPaintBufferPeer {
 public:
  TGdiplusPaintBuffer(Gdiplus::Graphics& target, const TRect& rect, int scale);
  ~TGdiplusPaintBuffer() override { End(true); }
  TGdiplusPaintBuffer(const TGdiplusPaintBuffer&) = delete;
  TGdiplusPaintBuffer& operator=(const TGdiplusPaintBuffer&) = delete;

  ICanvasPeer& Canvas() override { return canvas_; }
  void SetAlpha(const TRect& rect, std::uint8_t alpha) override;
  void End(bool updateTarget) override;

 private:
  Gdiplus::Graphics& target_;
  TRect rect_;
  int scale_;
  TPixels pixels_;
  std::unique_ptr<Gdiplus::Bitmap> bitmap_;
  std::unique_ptr<Gdiplus::Graphics> graphics_;
  TGdiplusCanvas canvas_;
  bool ended_ = false;
};
