#pragma once

#include "platform/Control.h"

// A flat push button: a rounded face in Color(), lighter while the pointer is
// over it and darker while it is pressed, with its caption centred in the
// font's colour. A click is a press and a release on it.
class TFlatButton : public TGraphicControl {
 public:
  TFlatButton();

 protected:
  void Paint(TCanvas& canvas) override;
  void CMMouseEnter(TMessage& message) override;
  void CMMouseLeave(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  TColor FaceColor() const;
  void SetLook(bool hot, bool pressed);

  bool FHot = false;
  bool FPressed = false;
};
