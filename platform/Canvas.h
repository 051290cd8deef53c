#pragma once

#include <string>

#include "platform/CanvasPeer.h"
#include "platform/Font.h"
#include "platform/Types.h"

class TGraphic;

enum class TBrushStyle { Solid, Clear };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::Solid;
};

// Drawing on a backend's canvas peer with a font, a brush and a pen:
// pictures, text, rectangles. The canvas does not own the peer it is given;
// without one it draws nothing.
class TCanvas {
 public:
  TCanvas() = default;
  explicit TCanvas(ICanvasPeer* peer) : peer_(peer) {}

  // The surface drawn on: read it, or draw somewhere else from now on.
  ICanvasPeer* Peer() const { return peer_; }
  void SetPeer(ICanvasPeer* peer) { peer_ = peer; }
  // Device pixels per logical pixel of the surface; 1 without one.
  int DeviceScale() const { return peer_ != nullptr ? peer_->DeviceScale() : 1; }

  TFont& Font() { return font_; }
  TBrush& Brush() { return brush_; }
  TPen& Pen() { return pen_; }

  // Draws `graphic` scaled into `rect`; an empty graphic draws nothing.
  void StretchDraw(const TRect& rect, const TGraphic& graphic);
  void Draw(int x, int y, const TGraphic& graphic);
  // Fills with the brush (unless it is clear), then outlines with the pen.
  void Rectangle(const TRect& rect);
  void FillRect(const TRect& rect);
  // Fills with the brush, the corners rounded with `radius` (at most half the
  // shorter side).
  void FillRoundRect(const TRect& rect, int radius);

  // One line of text with its top-left corner at (x, y); the background is
  // filled with the brush unless the brush is clear.
  void TextOut(int x, int y, const std::string& text);
  int TextHeight(const std::string& text) const;
  int TextWidth(const std::string& text) const;
  TSize TextExtent(const std::string& text) const;
  // The extent of text in `font` without a drawing surface.
  static TSize MeasureText(const TFont& font, const std::string& text);

 private:
  ICanvasPeer* peer_ = nullptr;
  TFont font_;
  TBrush brush_;
  TPen pen_;
};
