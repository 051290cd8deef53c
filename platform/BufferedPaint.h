#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstdint>

#include "platform/Surface.h"
#include "platform/Types.h"

// Buffered painting of one rectangle of a target context. Drawing goes to
// the buffer's own context, in the target's coordinates; closing the buffer
// copies it over that rectangle of the target in one step. The buffer starts
// fully transparent. It is closed, with the copy, when it goes out of scope,
// so a failure while drawing still updates the target. The buffer has as
// many pixels per unit as the target's surface (its device scale), so what it
// holds is as sharp as what is drawn on the target directly.
class TPaintBuffer {
 public:
  TPaintBuffer(cairo_t* target, const TRect& rect)
      : target_(target),
        rect_(rect),
        scale_(DeviceScaleOf(target)),
        surface_(DeviceImage(CAIRO_FORMAT_ARGB32, {rect.Width(), rect.Height()}, scale_)) {
    context_.reset(cairo_create(surface_.get()));
    cairo_translate(context_.get(), -rect.Left, -rect.Top);
  }
  ~TPaintBuffer() { End(true); }
  TPaintBuffer(const TPaintBuffer&) = delete;
  TPaintBuffer& operator=(const TPaintBuffer&) = delete;

  // The buffer's drawing context.
  cairo_t* Context() const { return context_.get(); }

  // Sets the alpha byte of every buffered pixel inside `rect` (target
  // coordinates) to `alpha`, leaving the colour bytes as they are.
  void SetAlpha(const TRect& rect, std::uint8_t alpha) {
    cairo_surface_flush(surface_.get());
    const int left = (std::max(rect.Left, rect_.Left) - rect_.Left) * scale_;
    const int top = (std::max(rect.Top, rect_.Top) - rect_.Top) * scale_;
    const int right = (std::min(rect.Right, rect_.Right) - rect_.Left) * scale_;
    const int bottom = (std::min(rect.Bottom, rect_.Bottom) - rect_.Top) * scale_;
    unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    for (int y = top; y < bottom; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = left; x < right; ++x) {
        row[x] = (row[x] & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24);
      }
    }
    cairo_surface_mark_dirty(surface_.get());
  }

  // Closes the buffer, copying it onto the target when `updateTarget`. Only
  // the first call does anything.
  void End(bool updateTarget) {
    if (ended_) {
      return;
    }
    ended_ = true;
    if (!updateTarget || rect_.IsEmpty()) {
      return;
    }
    cairo_surface_flush(surface_.get());
    cairo_save(target_);
    cairo_rectangle(target_, rect_.Left, rect_.Top, rect_.Width(), rect_.Height());
    cairo_clip(target_);
    cairo_set_operator(target_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(target_, surface_.get(), rect_.Left, rect_.Top);
    cairo_paint(target_);
    cairo_restore(target_);
  }

 private:
  cairo_t* target_;
  TRect rect_;
  int scale_;
  TSurfacePtr surface_;
  TCairoPtr context_;
  bool ended_ = false;
};
