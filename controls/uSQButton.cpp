/*
 * Keeps one displayed picture, FPicture, and fills it with copies of the state pictures. Its
 * OnChange leads to DisplayChanged, which resizes an auto-sizing button, passes on the
 * transparency flag, works out whether the picture hides everything behind it and asks for a
 * repaint. The layout setters reach the same method through SetLayoutFlag. While FDrawing is set,
 * DisplayChanged requests no repaint and palette changes are handled at once instead of being
 * posted.
 */
#include "controls/uSQButton.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "controls/PictureRect.h"
#include "core/uPublicUnit.h"
#include "platform/Application.h"
#include "platform/Form.h"

TSQButton::TSQButton() {
  SetControlStyle(ControlStyle() | ControlStyle::Gestures | ControlStyle::SetCaption |
                  ControlStyle::Replicatable | ControlStyle::Pannable);
  FPicture.OnChange = [this] { DisplayChanged(); };
  FPicture.OnProgress = [this](TGraphic& sender, TProgressStage stage, std::uint8_t percent,
                               bool redrawNow, const TRect& r, const std::string& msg) {
    PictureProgress(sender, stage, percent, redrawNow, r, msg);
  };
  // The button takes the base class's own events for its state changes, so replacing one of these
  // handlers would stop the pictures from following the pointer.
  TControl::OnMouseEnter = [this](TComponent* sender) { HandleMouseEnter(sender); };
  TControl::OnMouseLeave = [this](TComponent* sender) { HandleMouseLeave(sender); };
  TControl::OnMouseDown = [this](TComponent* sender, TMouseButton button, TShiftState shift, int x,
                                 int y) { HandleMouseDown(sender, button, shift, x, y); };
  TControl::OnMouseUp = [this](TComponent* sender, TMouseButton button, TShiftState shift, int x,
                               int y) { HandleMouseUp(sender, button, shift, x, y); };
  SetHeight(28);
  SetWidth(80);
}

void TSQButton::SetPicture(TPictureSource value) {
  value.AssignTo(FPicture);
}

void TSQButton::SetCheck(bool value) {
  FCheck = value;
  // Only the picture changes here; the caption keeps its current colour.
  FPicture.Assign(value ? &FPictureCheckNormal : &FPictureNormal);
}

void TSQButton::SetPictureNormal(TPictureSource value) {
  value.AssignTo(FPictureNormal);
  FPicture.Assign(&FPictureNormal);
}

void TSQButton::SetTxtColorNormal(TColor value) {
  FTxtColorNormal = value;
  Font().SetColor(value);
}

void TSQButton::SetTxtOffsetWidth(std::int32_t value) {
  FTxtOffsetWidth = value;
  Invalidate();
}

void TSQButton::SetStretch(bool value) {
  SetLayoutFlag(FStretch, value);
}

void TSQButton::SetCenter(bool value) {
  SetLayoutFlag(FCenter, value);
}

void TSQButton::SetProportional(bool value) {
  SetLayoutFlag(FProportional, value);
}

void TSQButton::SetTransparent(bool value) {
  SetLayoutFlag(FTransparent, value);
}

// Takes the field by reference so that the four setters share one early return: an unchanged value
// causes no resize and no repaint.
void TSQButton::SetLayoutFlag(bool& flag, bool value) {
  if (flag == value) {
    return;
  }
  flag = value;
  DisplayChanged();
}

TCanvas& TSQButton::Canvas() {
  if (!FPicture.HasGraphic()) {
    const TBitmap blank(Width(), Height());
    // `blank` ends with this block, so the bitmap to draw on is fetched from FPicture afterwards,
    // not taken from here.
    FPicture.Assign(&blank);
  }
  auto* bitmap = dynamic_cast<TBitmap*>(FPicture.Graphic());
  if (bitmap == nullptr) {
    throw EInvalidOperation("Can only modify an image if it contains a bitmap");
  }
  return bitmap->Canvas();
}

TRect TSQButton::CalcPictureRect() const {
  return PictureRect({FPicture.Width(), FPicture.Height()}, {ClientWidth(), ClientHeight()},
                     {.Stretch = FStretch, .Center = FCenter, .Proportional = FProportional});
}

bool TSQButton::CalcAutoSize(int& NewWidth, int& NewHeight) {
  const bool designing = (ComponentState() & ComponentState::Designing) != 0;
  // In the designer a button without a picture keeps its proposed size instead of collapsing to
  // nothing.
  if (designing && (FPicture.Width() <= 0 || FPicture.Height() <= 0)) {
    return true;
  }
  const TAlign align = Align();
  // Alignment owns the other side: a left or right aligned button proposes only its width, a top
  // or bottom aligned one only its height, and the remaining alignments leave both values alone.
  if (align == TAlign::None || align == TAlign::Left || align == TAlign::Right) {
    NewWidth = FPicture.Width();
  }
  if (align == TAlign::None || align == TAlign::Top || align == TAlign::Bottom) {
    NewHeight = FPicture.Height();
  }
  return true;
}

bool TSQButton::CanAutoSize(int& newWidth, int& newHeight) {
  return CalcAutoSize(newWidth, newHeight);
}

std::uintptr_t TSQButton::PicturePalette() const {
  return FPicture.HasGraphic() ? FPicture.Graphic()->Palette() : 0;
}

void TSQButton::DisplayChanged() {
  // An empty picture does not shrink the button; it keeps its last size.
  if (AutoSize() && FPicture.Width() > 0 && FPicture.Height() > 0) {
    SetBounds(Left(), Top(), FPicture.Width(), FPicture.Height());
  }
  bool opaque = false;
  if (TGraphic* graphic = FPicture.Graphic()) {
    // Metafiles and icons keep their own transparency flag, which the opaque test below then
    // reads.
    if (graphic->Kind() != TGraphicKind::Metafile && graphic->Kind() != TGraphicKind::Icon) {
      graphic->SetTransparent(FTransparent);
    }
    const TRect r = CalcPictureRect();
    // Opaque requires the picture to cover the whole button. Centred in 80 x 28, a 100 x 40
    // picture spans -10, -6 to 90, 34 and qualifies; a 60 x 28 one starts at 10 and does not.
    opaque = !graphic->Transparent() && r.Left <= 0 && r.Top <= 0 && r.Right >= Width() &&
             r.Bottom >= Height();
    // CheckPaletteChange stands first because its request must go out even when nothing is being
    // painted.
    if (CheckPaletteChange() && FDrawing) {
      Update();
    }
  }
  // The old bit is cleared first, so a picture that was removed or no longer covers the button
  // can't leave it set.
  const unsigned style = ControlStyle() & ~ControlStyle::Opaque;
  SetControlStyle(opaque ? style | ControlStyle::Opaque : style);
  if (!FDrawing) {
    Invalidate();
  }
}

bool TSQButton::CheckPaletteChange() {
  TGraphic* graphic = FPicture.Graphic();
  const bool loading = (ComponentState() & ComponentState::Loading) != 0;
  if (!Visible() || loading || graphic == nullptr || !graphic->PaletteModified()) {
    return false;
  }
  // With no palette to realise, the flag is cleared so that later calls stop at the first test
  // until it is set again.
  if (graphic->Palette() == 0) {
    graphic->SetPaletteModified(false);
    return false;
  }
  TForm* form = ParentForm();
  // This return leaves PaletteModified set, so a later call can try again once the form is active
  // and has a peer.
  if (form == nullptr || !form->Active() || form->Peer() == nullptr) {
    return false;
  }
  // While painting, the form must realise its palette before the paint goes on.
  if (FDrawing) {
    form->Perform(Msg::QueryNewPalette, 0, 0);
  } else {
    Application().PostMessage(form->Handle(), Msg::QueryNewPalette, 0, 0);
  }
  graphic->SetPaletteModified(false);
  return true;
}

namespace {

bool FileExists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

// Loads "<base>_normal.png", "_over.png", "_down.png" and "_disable.png", in
// that order, into the four pictures of one set, skipping missing files.
void LoadSkinSet(const std::string& base, TPicture& normal, TPicture& over, TPicture& down,
                 TPicture& disable) {
  const std::pair<const char*, TPicture*> files[] = {{"_normal.png", &normal},
                                                     {"_over.png", &over},
                                                     {"_down.png", &down},
                                                     {"_disable.png", &disable}};
  for (const auto& [suffix, picture] : files) {
    const std::string path = base + suffix;
    // A skipped file leaves that state's previous picture in place, so a skin may replace only
    // some of the states.
    if (FileExists(path)) {
      picture->LoadFromFile(path);
    }
  }
}

}  // namespace

void TSQButton::SkinChange(const std::string& SkinPath) {
  // With the folder "skins/blue" and the name "min", the first file tried is
  // "skins/blue/min_normal.png".
  const std::string folder = IncludeTrailingPathDelimiter(SkinPath);
  // An empty name means that this set has no skin; without the test the bare suffixes would be
  // looked up in the folder.
  if (!FSkinName.empty()) {
    LoadSkinSet(folder + FSkinName, FPictureNormal, FPictureMouseOver, FPictureMouseDown,
                FPictureDisable);
  }
  if (!FSkinCheckName.empty()) {
    LoadSkinSet(folder + FSkinCheckName, FPictureCheckNormal, FPictureCheckMouseOver,
                FPictureCheckMouseDown, FPictureCheckDisable);
  }
  // Loading touched only the state pictures, and FPicture is a separate copy, so the new skin
  // shows only after this assignment.
  FPicture.Assign(FCheck ? &FPictureCheckNormal : &FPictureNormal);
}
