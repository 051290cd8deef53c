#pragma once

#include "platform/Control.h"

// A container that fills its area with its colour. Painting is always
// double-buffered on this host.
class TPanel : public TWinControl {
 protected:
  void PaintBackground(TCanvas& canvas) override;
};

// A container for a reusable group of controls, which it owns; it paints no
// background of its own.
class TFrame : public TWinControl {};
