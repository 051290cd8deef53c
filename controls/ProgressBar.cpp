#include "controls/ProgressBar.h"

#include <algorithm>

namespace {

// The sweeping segment is a quarter of the track and crosses it in 20 steps.
constexpr int kSweepParts = 4;
constexpr int kSweepSteps = 20;

}  // namespace

TProgressBar::TProgressBar() {
  SetControlStyle(0);
}

void TProgressBar::SetMax(int value) {
  FMax = std::max(value, 0);
  SetPosition(FPosition);
}

void TProgressBar::SetPosition(int value) {
  const int position = std::clamp(value, 0, FMax);
  if (position == FPosition) {
    return;
  }
  FPosition = position;
  Invalidate();
}

void TProgressBar::StepIt() {
  FSweepStep = (FSweepStep + 1) % kSweepSteps;
  Invalidate();
}

void TProgressBar::SetBarColor(TColor value) {
  FBarColor = value;
  Invalidate();
}

// A fill narrower than the bar is high would lose its round ends: it starts
// as a dot as wide as it is high.
TRect TProgressBar::BarRect() const {
  if (FMax == 0) {
    return SweepRect();
  }
  if (FPosition == 0) {
    return {};
  }
  const int filled = static_cast<int>(static_cast<long long>(Width()) * FPosition / FMax);
  return {0, 0, std::clamp(filled, std::min(Height(), Width()), Width()), Height()};
}

TRect TProgressBar::SweepRect() const {
  const int length = Width() / kSweepParts;
  const int left = (Width() + length) * FSweepStep / kSweepSteps - length;
  return {std::max(left, 0), 0, std::min(left + length, Width()), Height()};
}

void TProgressBar::Paint(TCanvas& canvas) {
  const int radius = Height() / 2;
  canvas.Brush().Style = TBrushStyle::Solid;
  canvas.Brush().Color = Color();
  canvas.FillRoundRect(ClientRect(), radius);
  canvas.Brush().Color = FBarColor;
  canvas.FillRoundRect(BarRect(), radius);
}
