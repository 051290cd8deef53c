#pragma once

#include "platform/Control.h"
#include "platform/Picture.h"

// Shows a picture at its natural size in the top-left corner, or stretched
// over the whole control. A disabled image lets the mouse through to what
// lies beneath.
class TImage : public TGraphicControl {
 public:
  TImage();

  TPicture& Picture() { return picture_; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  bool CanAutoSize(int& newWidth, int& newHeight) override;

 protected:
  void Paint(TCanvas& canvas) override;

 private:
  void PictureChanged();

  TPicture picture_;
  bool stretch_ = false;
  bool transparent_ = false;
};
