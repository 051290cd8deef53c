#pragma once

#include "platform/Control.h"

// A flat progress bar: a rounded track in Color(), filled from the left with
// BarColor() to Position of Max. While the amount is unknown (Max 0) a short
// segment sweeps along the track instead, one step for each StepIt.
class TProgressBar : public TGraphicControl {
 public:
  TProgressBar();

  int Max() const { return FMax; }
  void SetMax(int value);
  // Kept within 0 .. Max.
  int Position() const { return FPosition; }
  void SetPosition(int value);
  void StepIt();
  TColor BarColor() const { return FBarColor; }
  void SetBarColor(TColor value);

 protected:
  void Paint(TCanvas& canvas) override;

 private:
  // The part drawn in BarColor, in the bar's coordinates.
  TRect BarRect() const;
  TRect SweepRect() const;

  int FMax = 100;
  int FPosition = 0;
  int FSweepStep = 0;
  TColor FBarColor = clBlack;
};
