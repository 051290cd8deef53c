/*
 * Sizes itself to its caption: a new caption or font measures and repaints, while a change of
 * transparency only repaints.
 */
#include "platform/Label.h"

TLabel::TLabel() {
  SetAutoSize(true);
}

void TLabel::SetTransparent(bool transparent) {
  if (transparent == transparent_) {
    return;
  }
  transparent_ = transparent;
  Invalidate();
}

bool TLabel::CanAutoSize(int& newWidth, int& newHeight) {
  // Measuring needs no canvas of the label's own, so the size can be known before the first paint.
  TSize extent = TCanvas::MeasureText(Font(), Caption());
  newWidth = extent.Width;
  newHeight = extent.Height;
  return true;
}

void TLabel::TextChanged() {
  AdjustSize();
  Invalidate();
}

void TLabel::FontChanged() {
  AdjustSize();
  Invalidate();
}

void TLabel::Paint(TCanvas& canvas) {
  if (!transparent_) {
    canvas.Brush().Color = Color();
    canvas.FillRect(ClientRect());
  }
  canvas.Brush().Style = TBrushStyle::Clear;
  canvas.Font().Assign(Font());
  canvas.TextOut(0, 0, Caption());
}
