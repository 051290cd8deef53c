#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/CanvasPeer.h"
#include "platform/Pixels.h"
#include "platform/Types.h"
#include "platform/cairo/Surface.h"

// The canvas peer of the GTK and headless backends: drawing on a cairo
// context that it does not own, text through pango.
class TCairoCanvas : public ICanvasPeer {
 public:
  explicit TCairoCanvas(cairo_t* context) : context_(context) {}

  cairo_t* Context() const { return context_; }

  int DeviceScale() const override { return DeviceScaleOf(context_); }
  void Save() override { cairo_save(context_); }
  void Restore() override { cairo_restore(context_); }
  void Translate(int dx, int dy) override { cairo_translate(context_, dx, dy); }
  void ClipRect(const TRect& rect) override;
  void FillRect(const TRect& rect, TColor color) override;
  void FillRoundRect(const TRect& rect, int radius, TColor color) override;
  void FrameRect(const TRect& rect, const TPen& pen) override;
  void DrawPixels(const TPixels& pixels, const TRect& rect) override;
  void DrawText(int x, int y, const TFont& font, const std::string& text) override;
  TSize TextExtent(const TFont& font, const std::string& text) const override;
  std::unique_ptr<IPaintBufferPeer> BeginPaintBuffer(const TRect& rect) override;

 private:
  cairo_t* context_;
};

// A paint buffer over a cairo target: an ARGB32 image of the rectangle at the
// target's device scale, copied over the rectangle in one step at the end.
class TCairoPaintBuffer : public IPaintBufferPeer {
 public:
  TCairoPaintBuffer(cairo_t* target, const TRect& rect);
  ~TCairoPaintBuffer() override { End(true); }
  TCairoPaintBuffer(const TCairoPaintBuffer&) = delete;
  TCairoPaintBuffer& operator=(const TCairoPaintBuffer&) = delete;

  // The buffer's drawing context.
  cairo_t* Context() const { return context_.get(); }

  ICanvasPeer& Canvas() override { return canvas_; }
  void SetAlpha(const TRect& rect, std::uint8_t alpha) override;
  void End(bool updateTarget) override;

 private:
  cairo_t* target_;
  TRect rect_;
  int scale_;
  TSurfacePtr surface_;
  TCairoPtr context_;
  TCairoCanvas canvas_;
  bool ended_ = false;
};

void SetSourceColor(cairo_t* context, TColor color);
