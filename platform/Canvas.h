#pragma once

#include <cairo.h>

#include <string>

#include "platform/Font.h"
#include "platform/Types.h"

class TGraphic;

enum class TBrushStyle { Solid, Clear };
enum class TPenStyle { Solid, Dash };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::Solid;
};

struct TPen {
  TColor Color = clBlack;
  TPenStyle Style = TPenStyle::Solid;
  int Width = 1;
};

// Drawing on a cairo context: pictures, text (pango), rectangles. The canvas
// does not own the context it is given.
class TCanvas {
 public:
  TCanvas() = default;
  explicit TCanvas(cairo_t* context) : context_(context) {}

  // The device context: read it, or draw somewhere else from now on.
  cairo_t* Handle() const { return context_; }
  void SetHandle(cairo_t* context) { context_ = context; }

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
  cairo_t* context_ = nullptr;
  TFont font_;
  TBrush brush_;
  TPen pen_;
};

void SetSourceColor(cairo_t* context, TColor color);
