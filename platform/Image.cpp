/*
 * Keeps the control's size and look in step with its picture: a change of the picture, its graphic
 * or the transparency flag ends in PictureChanged, which resizes and repaints.
 */
#include "platform/Image.h"

TImage::TImage() {
  picture_.OnChange = [this] { PictureChanged(); };
}

void TImage::SetStretch(bool stretch) {
  if (stretch == stretch_) {
    return;
  }
  stretch_ = stretch;
  Invalidate();
}

void TImage::SetTransparent(bool transparent) {
  if (transparent == transparent_) {
    return;
  }
  transparent_ = transparent;
  PictureChanged();
}

void TImage::PictureChanged() {
  TGraphic* graphic = picture_.Graphic();
  // The control's flag wins over the graphic's own, so a newly loaded graphic takes it over before
  // it is measured and drawn.
  if (graphic != nullptr && graphic->Transparent() != transparent_) {
    // Raises the picture's change notification again, which ends here.
    graphic->SetTransparent(transparent_);
    return;
  }
  AdjustSize();
  Invalidate();
}

bool TImage::CanAutoSize(int& newWidth, int& newHeight) {
  // A picture without pixels offers no size.
  if (picture_.Width() <= 0 || picture_.Height() <= 0) {
    return false;
  }
  newWidth = picture_.Width();
  newHeight = picture_.Height();
  return true;
}

void TImage::Paint(TCanvas& canvas) {
  TGraphic* graphic = picture_.Graphic();
  if (graphic == nullptr) {
    return;
  }
  if (stretch_) {
    canvas.StretchDraw(ClientRect(), *graphic);
  } else {
    canvas.Draw(0, 0, *graphic);
  }
}
