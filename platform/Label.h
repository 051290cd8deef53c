#pragma once

#include "platform/Control.h"

// One line of text. With AutoSize (the default) it takes the size of its
// text, no wider than Constraints().MaxWidth; text beyond its bounds is cut.
class TLabel : public TGraphicControl {
 public:
  TLabel();

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  bool CanAutoSize(int& newWidth, int& newHeight) override;

 protected:
  void Paint(TCanvas& canvas) override;
  void TextChanged() override;
  void FontChanged() override;

 private:
  bool transparent_ = false;
};
