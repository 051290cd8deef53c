/*
 * Draws shapes, pictures and text on a cairo context, and provides an off-screen buffer whose
 * content is copied to its target at the end. The drawing methods save and restore the context
 * around their work, so colour, dashes and scaling don't leak into the next call. A paint buffer
 * is drawn on through a canvas of its own, in the target's coordinates, and reaches the target
 * only through End(true).
 */
#include "platform/cairo/CairoCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/cairo/PangoText.h"

void SetSourceColor(cairo_t* context, TColor color) {
  cairo_set_source_rgb(context, RedOf(color) / 255.0, GreenOf(color) / 255.0,
                       BlueOf(color) / 255.0);
}

// There is no save here: the clip outlasts the call, and further calls can only narrow it until
// the context is restored.
void TCairoCanvas::ClipRect(const TRect& rect) {
  cairo_rectangle(context_, rect.Left, rect.Top, rect.Width(), rect.Height());
  cairo_clip(context_);
}

void TCairoCanvas::FillRect(const TRect& rect, TColor color) {
  cairo_save(context_);
  SetSourceColor(context_, color);
  cairo_rectangle(context_, rect.Left, rect.Top, rect.Width(), rect.Height());
  cairo_fill(context_);
  cairo_restore(context_);
}

void TCairoCanvas::FillRoundRect(const TRect& rect, int radius, TColor color) {
  const double r = radius;
  cairo_save(context_);
  SetSourceColor(context_, color);
  // Keeps cairo from drawing a line from an earlier current point to the first arc. The arcs run
  // clockwise from the top right corner, and cairo joins them with the straight edges.
  cairo_new_sub_path(context_);
  cairo_arc(context_, rect.Right - r, rect.Top + r, r, -M_PI / 2, 0);
  cairo_arc(context_, rect.Right - r, rect.Bottom - r, r, 0, M_PI / 2);
  cairo_arc(context_, rect.Left + r, rect.Bottom - r, r, M_PI / 2, M_PI);
  cairo_arc(context_, rect.Left + r, rect.Top + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(context_);
  cairo_fill(context_);
  cairo_restore(context_);
}

void TCairoCanvas::FrameRect(const TRect& rect, const TPen& pen) {
  cairo_save(context_);
  SetSourceColor(context_, pen.Color);
  cairo_set_line_width(context_, pen.Width);
  if (pen.Style == TPenStyle::Dash) {
    const double dashes[] = {6.0, 2.0};
    cairo_set_dash(context_, dashes, 2, 0);
  }
  // Pixel-centred, so a one-pixel outline covers exactly the rectangle's edge.
  double half = pen.Width / 2.0;
  // With a pen of 1 and a side from 0 to 10, the path runs from 0.5 to 9.5 and the stroke covers 0
  // to 10.
  cairo_rectangle(context_, rect.Left + half, rect.Top + half, rect.Width() - pen.Width,
                  rect.Height() - pen.Width);
  cairo_stroke(context_);
  cairo_restore(context_);
}

void TCairoCanvas::DrawPixels(const TPixels& pixels, const TRect& rect) {
  const TSize logical = pixels.LogicalSize();
  // The logical size can be 0 for pixels that aren't empty (1 pixel at scale 2 gives 1 / 2 = 0),
  // and the scaling below divides by it.
  if (pixels.Empty() || rect.IsEmpty() || logical.Width <= 0 || logical.Height <= 0) {
    return;
  }
  const TSurfacePtr source = SurfaceOver(pixels);
  cairo_save(context_);
  cairo_rectangle(context_, rect.Left, rect.Top, rect.Width(), rect.Height());
  cairo_clip(context_);
  cairo_translate(context_, rect.Left, rect.Top);
  cairo_scale(context_, static_cast<double>(rect.Width()) / logical.Width,
              static_cast<double>(rect.Height()) / logical.Height);
  cairo_set_source_surface(context_, source.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(context_), CAIRO_FILTER_GOOD);
  // Repeats the border pixels outward, so filtering at the edges doesn't blend in transparency;
  // the clip keeps the repeats inside rect.
  cairo_pattern_set_extend(cairo_get_source(context_), CAIRO_EXTEND_PAD);
  cairo_paint(context_);
  cairo_restore(context_);
}

void TCairoCanvas::DrawText(int x, int y, const TFont& font, const std::string& text) {
  cairo_save(context_);
  SetSourceColor(context_, font.Color());
  cairo_move_to(context_, x, y);
  ShowText(context_, font, text);
  cairo_restore(context_);
}

TSize TCairoCanvas::TextExtent(const TFont& font, const std::string& text) const {
  return TextExtentOn(context_, font, text);
}

std::unique_ptr<IPaintBufferPeer> TCairoCanvas::BeginPaintBuffer(const TRect& rect) {
  return std::make_unique<TCairoPaintBuffer>(context_, rect);
}

TCairoPaintBuffer::TCairoPaintBuffer(cairo_t* target, const TRect& rect)
    : target_(target),
      rect_(rect),
      scale_(DeviceScaleOf(target)),
      surface_(DeviceImage(CAIRO_FORMAT_ARGB32, {rect.Width(), rect.Height()}, scale_)),
      context_(cairo_create(surface_.get())),
      canvas_(context_.get()) {
  // Shifts the target's coordinates to the buffer's origin: with rect.Left at 10, a drawing at x =
  // 10 lands in column 0.
  cairo_translate(context_.get(), -rect.Left, -rect.Top);
}

void TCairoPaintBuffer::SetAlpha(const TRect& rect, std::uint8_t alpha) {
  cairo_surface_flush(surface_.get());
  // Cuts rect to the buffer and converts to device pixels: at scale 2, a left of 15 in a buffer
  // starting at 10 gives column 10. Without an overlap the loops do not run.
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
  // Tells cairo that the pixels changed behind its back; the flush above is the counterpart that
  // completes pending drawing first.
  cairo_surface_mark_dirty(surface_.get());
}

void TCairoPaintBuffer::End(bool updateTarget) {
  if (ended_) {
    return;
  }
  // Set even when nothing is copied, so a later End(true) cannot bring back a discarded buffer.
  ended_ = true;
  if (!updateTarget || rect_.IsEmpty()) {
    return;
  }
  cairo_surface_flush(surface_.get());
  cairo_save(target_);
  cairo_rectangle(target_, rect_.Left, rect_.Top, rect_.Width(), rect_.Height());
  cairo_clip(target_);
  // Replaces the target's pixels, alpha included, instead of blending over them.
  cairo_set_operator(target_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(target_, surface_.get(), rect_.Left, rect_.Top);
  cairo_paint(target_);
  cairo_restore(target_);
}
