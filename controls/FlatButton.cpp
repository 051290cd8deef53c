/*
 * Draws a push button whose look depends on two flags, hot and pressed. The pointer handlers call
 * the base class first, then change their own flag through SetLook and pass the other one on as it
 * is. Paint works out the face colour from the flags each time, so no derived colour has to be
 * kept in step.
 */
#include "controls/FlatButton.h"

namespace {

constexpr int kRadius = 6;

// `color` moved towards `toward` by percent.
TColor Shade(TColor color, TColor toward, int percent) {
  const auto mix = [&](std::uint8_t from, std::uint8_t to) {
    // The arithmetic is done in int, so a channel can also move down: 200 towards 0 by 20 percent
    // is 200 - 40 = 160.
    return static_cast<std::uint8_t>(from + (to - from) * percent / 100);
  };
  return RGBColor(mix(RedOf(color), RedOf(toward)), mix(GreenOf(color), GreenOf(toward)),
                  mix(BlueOf(color), BlueOf(toward)));
}

}  // namespace

TFlatButton::TFlatButton() {
  // Mouse capture lets the release arrive even after the pointer has left the button; without it
  // FPressed could stay set.
  SetControlStyle(ControlStyle::CaptureMouse | ControlStyle::ClickEvents |
                  ControlStyle::SetCaption);
  SetCursor(TCursor::HandPoint);
}

TColor TFlatButton::FaceColor() const {
  // The order sets the priority: disabled beats pressed, and pressed beats hot.
  if (!Enabled()) {
    return Shade(Color(), clBtnFace, 60);
  }
  if (FPressed) {
    return Shade(Color(), clBlack, 20);
  }
  return FHot ? Shade(Color(), clWhite, 15) : Color();
}

void TFlatButton::Paint(TCanvas& canvas) {
  canvas.Brush().Style = TBrushStyle::Solid;
  canvas.Brush().Color = FaceColor();
  canvas.FillRoundRect(ClientRect(), kRadius);
  // A clear brush keeps the text from painting a box over the rounded face.
  canvas.Brush().Style = TBrushStyle::Clear;
  canvas.Font().Assign(Font());
  const TSize text = canvas.TextExtent(Caption());
  canvas.TextOut((Width() - text.Width) / 2, (Height() - text.Height) / 2, Caption());
}

void TFlatButton::CMMouseEnter(TMessage& message) {
  TGraphicControl::CMMouseEnter(message);
  SetLook(true, FPressed);
}

void TFlatButton::CMMouseLeave(TMessage& message) {
  TGraphicControl::CMMouseLeave(message);
  SetLook(false, FPressed);
}

void TFlatButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button == TMouseButton::Left) {
    SetLook(FHot, true);
  }
}

void TFlatButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  if (button == TMouseButton::Left) {
    SetLook(FHot, false);
  }
}

void TFlatButton::SetLook(bool hot, bool pressed) {
  if (hot == FHot && pressed == FPressed) {
    return;
  }
  FHot = hot;
  FPressed = pressed;
  Invalidate();
}
