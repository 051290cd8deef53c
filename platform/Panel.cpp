/*
 * Fills the client area with the control's colour, brush set solid first.
 */
#include "platform/Panel.h"

void TPanel::PaintBackground(TCanvas& canvas) {
  canvas.Brush().Color = Color();
  canvas.Brush().Style = TBrushStyle::Solid;
  canvas.FillRect(ClientRect());
}
