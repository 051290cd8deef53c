// The button's answers to the pointer, presses and releases, and enabling.
// The button keeps no hover or press state: each event applies its colour
// and picture at once, and the screen shows what the last event applied.

#include "controls/uSQButton.h"

void TSQButton::ApplyState(TColor color, const TPicture& plain, const TPicture& check) {
  Font().SetColor(color);
  const TPicture& chosen = FCheck ? check : plain;
  if (chosen.HasGraphic()) {
    FPicture.Assign(&chosen);
  }
}

void TSQButton::HandleMouseEnter(TComponent* Sender) {
  if (Enabled()) {
    ApplyState(FTxtColorMouseOver, FPictureMouseOver, FPictureCheckMouseOver);
  }
  if (OnMouseEnterEx) {
    OnMouseEnterEx(Sender);
  }
}

void TSQButton::HandleMouseLeave(TComponent* Sender) {
  if (Enabled()) {
    ApplyState(FTxtColorNormal, FPictureNormal, FPictureCheckNormal);
  }
  if (OnMouseLeaveEx) {
    OnMouseLeaveEx(Sender);
  }
}

void TSQButton::HandleMouseDown(TComponent*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Enabled()) {
    ApplyState(FTxtColorMouseDown, FPictureMouseDown, FPictureCheckMouseDown);
  }
  if (OnMouseDownEx) {
    OnMouseDownEx(this, Button, Shift, X, Y);
  }
}

void TSQButton::HandleMouseUp(TComponent*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Enabled()) {
    ApplyState(FTxtColorNormal, FPictureNormal, FPictureCheckNormal);
  }
  if (OnMouseUpEx) {
    OnMouseUpEx(this, Button, Shift, X, Y);
  }
}

// Replaces the base's handling (a repaint) altogether.
void TSQButton::CMEnabledChanged(TMessage&) {
  if (Enabled()) {
    ApplyState(FTxtColorNormal, FPictureNormal, FPictureCheckNormal);
  } else {
    ApplyState(FTxtColorDisable, FPictureDisable, FPictureCheckDisable);
  }
}
