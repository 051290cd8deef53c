// Painting: the displayed picture in its rectangle, the caption over it, and
// the path for composited glass.

#include <utility>

#include "controls/CaptionLayout.h"
#include "controls/uSQButton.h"
#include "platform/BufferedPaint.h"

namespace {

// Runs a function when the scope ends, however it ends.
template <class F>
class TOnExit {
 public:
  explicit TOnExit(F f) : FAction(std::move(f)) {}
  ~TOnExit() { FAction(); }
  TOnExit(const TOnExit&) = delete;
  TOnExit& operator=(const TOnExit&) = delete;

 private:
  F FAction;
};

}  // namespace

void TSQButton::PaintButton(TCanvas& canvas) {
  // Before the guard, so that the copy requests one more repaint.
  if (!FPicture.HasGraphic() && FPictureNormal.HasGraphic()) {
    FPicture.Assign(&FPictureNormal);
  }
  if (ComponentState() & ComponentState::Designing) {
    canvas.Pen().Style = TPenStyle::Dash;
    canvas.Brush().Style = TBrushStyle::Clear;
    canvas.Rectangle({0, 0, Width(), Height()});
  }
  const bool wasDrawing = FDrawing;
  FDrawing = true;
  const TOnExit restoreDrawing([this, wasDrawing] { FDrawing = wasDrawing; });

  const TGraphic* graphic = FPicture.Graphic();
  const bool glass = (ControlState() & ControlState::GlassPaint) != 0;
  if (glass && graphic != nullptr && !graphic->SupportsPartialTransparency()) {
    PaintBuffered(canvas);
    return;
  }
  if (graphic != nullptr) {
    canvas.StretchDraw(CalcPictureRect(), *graphic);
  }
  DrawCaption(canvas);
}

// Only the picture rectangle is buffered and made opaque: whatever lies
// outside it, the caption included, does not reach the screen.
void TSQButton::PaintBuffered(TCanvas& canvas) {
  const TRect r = CalcPictureRect();
  TPaintBuffer buffer(canvas, r);
  canvas.StretchDraw(CalcPictureRect(), *FPicture.Graphic());
  DrawCaption(canvas);
  buffer.SetAlpha(r, 255);
}

void TSQButton::DrawCaption(TCanvas& canvas) {
  if (Caption().empty()) {
    return;
  }
  canvas.Brush().Style = TBrushStyle::Clear;
  canvas.Font().Assign(Font());
  const int top = CaptionTop(ClientRect().Height(), canvas.TextHeight(Caption()));
  canvas.TextOut(FTxtOffsetWidth, top, Caption());
}

void TSQButton::PictureProgress(TGraphic& Sender, TProgressStage Stage, std::uint8_t PercentDone,
                                bool RedrawNow, const TRect& R, const std::string& Msg) {
  if (FIncrementalDisplay && RedrawNow) {
    if (CheckPaletteChange()) {
      Update();
    } else {
      // The button has no surface of its own: its form paints it, now.
      Repaint();
    }
  }
  if (OnProgress) {
    OnProgress(Sender, Stage, PercentDone, RedrawNow, R, Msg);
  }
}
