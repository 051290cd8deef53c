/*
 * Pins down what a button holds and which side effects a write to it has, without painting
 * anything. Tests typically arrange a button, note its Invalidates counter, perform one write,
 * then compare the displayed picture, the counter or the style bits with what is expected. The
 * displayed picture, Picture(), is separate from the stored state pictures, and much of the code
 * checks which writes copy into it. Parameterised suites hold their inputs and expected results in
 * rows, so a new case is usually a new row. Counters are compared as grown or unchanged, so the
 * number of repaints per write is left open.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/unit/controls/ButtonFixture.h"
#include "tests/unit/controls/TestPictures.h"

namespace {

// Three distinct colours, so that the colour of the displayed picture tells which write it came
// from.
constexpr TColor kNormal = clRed;
constexpr TColor kCheckNormal = clYellow;
constexpr TColor kOther = RGBColor(0, 128, 0);

// Uses a bare button instead of the fixture, so the values are those of the constructor alone.
// Tests further down start from them: layout flags false, a size of 80 x 28 and no graphic in any
// picture.
TEST(SQButtonNew, StartsAsTheWindowsExpect) {
  TSQButton button;
  EXPECT_EQ(button.Width(), 80);
  EXPECT_EQ(button.Height(), 28);
  EXPECT_EQ(button.TxtOffsetWidth(), 25);
  EXPECT_EQ(button.TxtColorNormal(), clBlack);
  EXPECT_EQ(button.TxtColorMouseOver(), clBlack);
  EXPECT_EQ(button.TxtColorMouseDown(), clBlack);
  EXPECT_EQ(button.TxtColorDisable(), clBlack);
  for (const TPicture* picture : std::initializer_list<const TPicture*>{
           &button.Picture(), &button.PictureNormal(), &button.PictureMouseOver(),
           &button.PictureMouseDown(), &button.PictureDisable(), &button.PictureCheckNormal(),
           &button.PictureCheckMouseOver(), &button.PictureCheckMouseDown(),
           &button.PictureCheckDisable()}) {
    EXPECT_FALSE(picture->HasGraphic());
  }
  EXPECT_FALSE(button.Check());
  EXPECT_TRUE(button.SkinName().empty());
  EXPECT_TRUE(button.SkinCheckName().empty());
  EXPECT_TRUE(button.Caption().empty());
  EXPECT_TRUE(button.Enabled());
  EXPECT_TRUE(button.Visible());
  EXPECT_FALSE(button.AutoSize());
  EXPECT_EQ(button.Align(), TAlign::None);
  // The flags are joined in one expression, so a failure here does not say which of them was set.
  EXPECT_FALSE(button.Stretch() || button.Center() || button.Proportional() ||
               button.Transparent() || button.IncrementalDisplay());
  EXPECT_EQ(button.Font().Name(), "Tahoma");
  EXPECT_EQ(button.Font().Height(), -11);
  const unsigned expectedStyle = ControlStyle::CaptureMouse | ControlStyle::ClickEvents |
                                 ControlStyle::SetCaption | ControlStyle::DoubleClicks |
                                 ControlStyle::Gestures | ControlStyle::Replicatable |
                                 ControlStyle::Pannable;
  // Compared as a whole, not bit by bit: an extra bit fails as well. Opaque is not in the list, so
  // a button without a picture must start without it.
  EXPECT_EQ(button.ControlStyle(), expectedStyle);
}

// One write of Check: the value held before, the value written, and the colour displayed
// afterwards. An empty `shown` means that the displayed picture must hold no graphic.
struct CheckCase {
  const char* name;
  bool before;
  bool written;
  bool hasCheckNormal;
  std::optional<TColor> shown;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay in the
// same namespace as the struct. Without it, a failing row would be printed as raw bytes instead of
// its name.
void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckWriteTest : public ButtonTest, public ::testing::WithParamInterface<CheckCase> {};

// Every write copies the chosen normal picture and repaints, also when the
// value does not change and when the picture is empty.
TEST_P(CheckWriteTest, ShowsTheNormalPictureOfTheChosenSet) {
  const CheckCase& c = GetParam();
  // The temporary graphic is destroyed at the end of this statement, so the test relies on the
  // setter taking a copy.
  button.SetPictureNormal(SolidBitmap(8, 8, kNormal).get());
  if (c.hasCheckNormal) {
    button.SetPictureCheckNormal(SolidBitmap(8, 8, kCheckNormal).get());
  }
  button.SetCheck(c.before);
  // Covers the displayed picture with a third colour, so that a write of Check that copies nothing
  // is noticed. In "unchanged true copies again" the display goes from yellow to this green and
  // must be yellow again after the second write of true.
  button.SetPicture(SolidBitmap(8, 8, kOther).get());
  // Read after the preparation, because those writes repaint too and would hide a missing repaint
  // in the write under test.
  const int invalidates = button.Invalidates;

  button.SetCheck(c.written);

  EXPECT_EQ(button.Check(), c.written);
  // Both sides may be empty, so this one comparison also covers the row in which the chosen set
  // has no normal picture.
  EXPECT_EQ(ColourOf(button.Picture()), c.shown);
  EXPECT_GT(button.Invalidates, invalidates);
}

// The second row leaves PictureCheckNormal unset: writing true must then empty the display and not
// keep the old picture or fall back to the normal one. The last two rows write the value already
// held.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckWriteTest,
    ::testing::Values(CheckCase{"true shows check normal", false, true, true, kCheckNormal},
                      CheckCase{"true without check picture empties", false, true, false,
                                std::nullopt},
                      CheckCase{"false shows normal", true, false, true, kNormal},
                      CheckCase{"unchanged true copies again", true, true, true, kCheckNormal},
                      CheckCase{"unchanged false copies again", false, false, true, kNormal}));

// The display changes to the picture just written although Check is true and a check picture
// exists. Display and Check can therefore disagree until Check is written again.
TEST_F(ButtonTest, WritingPictureNormalShowsItWhateverCheckIs) {
  button.SetPictureCheckNormal(SolidBitmap(8, 8, kCheckNormal).get());
  button.SetCheck(true);
  button.SetPictureNormal(SolidBitmap(8, 8, kNormal).get());
  EXPECT_EQ(ColourOf(button.Picture()), kNormal);
  EXPECT_TRUE(button.Check());
}

// A setter and getter pair as member pointers, so that one test body serves all seven state
// pictures that do not reach the display when written.
struct StatePictureProperty {
  const char* name;
  void (TSQButton::*write)(TPictureSource);
  const TPicture& (TSQButton::*read)() const;
};

void PrintTo(const StatePictureProperty& p, std::ostream* os) {
  *os << p.name;
}

class StatePictureWriteTest : public ButtonTest,
                              public ::testing::WithParamInterface<StatePictureProperty> {};

TEST_P(StatePictureWriteTest, StoresACopyAndLeavesTheScreenAlone) {
  const StatePictureProperty& p = GetParam();
  button.SetPictureNormal(SolidBitmap(8, 8, kNormal).get());
  // The address is kept besides the colour: copying the same normal picture again would leave the
  // colour equal but replace the graphic object.
  const TGraphic* shown = button.Picture().Graphic();
  const int invalidates = button.Invalidates;
  // Held in a variable so that the source is still alive when addresses are compared below. A
  // freed graphic's address could be reused by the copy and make the comparison meaningless.
  const auto source = SolidBitmap(8, 8, kOther);

  (button.*p.write)(source.get());

  EXPECT_EQ(ColourOf((button.*p.read)()), kOther);
  EXPECT_NE((button.*p.read)().Graphic(), source.get());
  EXPECT_EQ(button.Picture().Graphic(), shown);
  EXPECT_EQ(ColourOf(button.Picture()), kNormal);
  EXPECT_EQ(button.Invalidates, invalidates);
}

// PictureNormal is absent because writing it does change the display, as the tests around this
// suite check.
INSTANTIATE_TEST_SUITE_P(
    Properties, StatePictureWriteTest,
    ::testing::Values(StatePictureProperty{"MouseOver", &TSQButton::SetPictureMouseOver,
                                           &TSQButton::PictureMouseOver},
                      StatePictureProperty{"MouseDown", &TSQButton::SetPictureMouseDown,
                                           &TSQButton::PictureMouseDown},
                      StatePictureProperty{"Disable", &TSQButton::SetPictureDisable,
                                           &TSQButton::PictureDisable},
                      StatePictureProperty{"CheckNormal", &TSQButton::SetPictureCheckNormal,
                                           &TSQButton::PictureCheckNormal},
                      StatePictureProperty{"CheckMouseOver", &TSQButton::SetPictureCheckMouseOver,
                                           &TSQButton::PictureCheckMouseOver},
                      StatePictureProperty{"CheckMouseDown", &TSQButton::SetPictureCheckMouseDown,
                                           &TSQButton::PictureCheckMouseDown},
                      StatePictureProperty{"CheckDisable", &TSQButton::SetPictureCheckDisable,
                                           &TSQButton::PictureCheckDisable}));

// One write makes two copies, one for the property and one for the display, and the copy on
// display keeps the kind and size of the source.
TEST_F(ButtonTest, WritingAPictureCopiesItsGraphic) {
  const auto jpeg = SolidJpeg(46, 22, kNormal);
  button.SetPictureNormal(jpeg.get());

  const TGraphic* normal = button.PictureNormal().Graphic();
  const TGraphic* shown = button.Picture().Graphic();
  // These two stop the test on null, since the graphic is dereferenced below.
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(normal, jpeg.get());
  // The two copies must be separate objects, because the display step changes flags on the
  // displayed one that the stored one must not take over.
  EXPECT_NE(shown, normal);
  EXPECT_EQ(shown->Kind(), TGraphicKind::Jpeg);
  EXPECT_EQ(shown->Width(), 46);
  EXPECT_EQ(shown->Height(), 22);
  EXPECT_EQ(jpeg->Width(), 46);  // the source stays with its owner, untouched
}

// The same setter accepts a whole picture, a pointer to a graphic or nullptr. Each call replaces
// what the one before it displayed.
TEST_F(ButtonTest, PictureTakesAPictureAGraphicOrNothing) {
  TPicture source;
  source.SetGraphic(SolidPng(4, 4, kOther));

  button.SetPicture(source);
  EXPECT_EQ(ColourOf(button.Picture()), kOther);
  EXPECT_NE(button.Picture().Graphic(), source.Graphic());

  button.SetPicture(SolidBitmap(4, 4, kNormal).get());
  EXPECT_EQ(ColourOf(button.Picture()), kNormal);

  const int invalidates = button.Invalidates;
  // Emptying the display is a change like any other and must ask for a repaint.
  button.SetPicture(nullptr);
  EXPECT_FALSE(button.Picture().HasGraphic());
  EXPECT_GT(button.Invalidates, invalidates);
}

struct LayoutFlag {
  const char* name;
  void (TSQButton::*write)(bool);
  bool (TSQButton::*read)() const;
};

void PrintTo(const LayoutFlag& f, std::ostream* os) {
  *os << f.name;
}

class LayoutFlagWriteTest : public ButtonTest, public ::testing::WithParamInterface<LayoutFlag> {};

// The flags start as false, so the first write is the equal one, the second a change and the third
// equal again. A repaint request is the visible sign that the display step ran.
TEST_P(LayoutFlagWriteTest, OnlyAChangedValueRunsTheDisplayStep) {
  const LayoutFlag& f = GetParam();
  button.SetPicture(SolidBitmap(8, 8, kNormal).get());
  int invalidates = button.Invalidates;

  (button.*f.write)(false);
  EXPECT_EQ(button.Invalidates, invalidates) << "equal value";

  (button.*f.write)(true);
  EXPECT_TRUE((button.*f.read)());
  EXPECT_GT(button.Invalidates, invalidates) << "changed value";

  // A new baseline, since the change just made has raised the counter.
  invalidates = button.Invalidates;
  (button.*f.write)(true);
  EXPECT_EQ(button.Invalidates, invalidates) << "equal value again";
}

INSTANTIATE_TEST_SUITE_P(
    Flags, LayoutFlagWriteTest,
    ::testing::Values(
        LayoutFlag{"Stretch", &TSQButton::SetStretch, &TSQButton::Stretch},
        LayoutFlag{"Center", &TSQButton::SetCenter, &TSQButton::Center},
        LayoutFlag{"Proportional", &TSQButton::SetProportional, &TSQButton::Proportional},
        LayoutFlag{"Transparent", &TSQButton::SetTransparent, &TSQButton::Transparent}));

// The layout flags and sizes of one display step, with the expected state of the Opaque bit in
// `opaque`.
struct OpacityCase {
  const char* name;
  TSize picture;  // {0, 0}: no picture
  TSize button;
  bool stretch;
  bool center;
  bool proportional;
  bool transparent;
  bool opaque;
};

void PrintTo(const OpacityCase& c, std::ostream* os) {
  *os << c.name;
}

class OpacityTest : public ButtonTest, public ::testing::WithParamInterface<OpacityCase> {};

TEST_P(OpacityTest, OpaqueExactlyWhenAnOpaquePictureCoversTheButton) {
  const OpacityCase& c = GetParam();
  // Size and flags are set before the picture, so that the display step run by the picture write
  // sees the final values.
  button.SetBounds(0, 0, c.button.Width, c.button.Height);
  button.SetStretch(c.stretch);
  button.SetCenter(c.center);
  button.SetProportional(c.proportional);
  button.SetTransparent(c.transparent);
  if (c.picture.Width > 0) {
    button.SetPicture(SolidJpeg(c.picture.Width, c.picture.Height, kNormal).get());
  } else {
    // The first picture covers 80 x 28 and turns the bit on, so the row fails if emptying the
    // picture merely leaves the bit as it was.
    button.SetPicture(SolidJpeg(80, 28, kNormal).get());  // opaque first, then emptied
    button.SetPicture(nullptr);
  }
  EXPECT_EQ((button.ControlStyle() & ControlStyle::Opaque) != 0, c.opaque);
}

// The fitted row scales 200 x 100 by 0.28 to 56 x 28, which leaves 24 of the 80 columns uncovered.
// Centring 100 x 50 on 80 x 28 overlaps by 10 columns and 11 rows on each side, so it still
// covers, while 50 x 20 leaves 15 and 4 free. At the corner, 74 x 28 on 113 x 49 leaves 39 columns
// and 21 rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpacityTest,
    ::testing::Values(
        OpacityCase{"exact cover", {80, 28}, {80, 28}, false, false, false, false, true},
        OpacityCase{
            "login link 74x28 on 113x49", {74, 28}, {113, 49}, false, false, false, false, false},
        OpacityCase{
            "larger picture at the corner", {100, 50}, {80, 28}, false, false, false, false, true},
        OpacityCase{"larger picture centred", {100, 50}, {80, 28}, false, true, false, false, true},
        OpacityCase{
            "smaller picture centred", {50, 20}, {80, 28}, false, true, false, false, false},
        OpacityCase{"small picture stretched", {20, 10}, {80, 28}, true, false, false, false, true},
        OpacityCase{"fit leaves a strip", {200, 100}, {80, 28}, true, false, true, false, false},
        OpacityCase{"transparent picture", {80, 28}, {80, 28}, false, false, false, true, false},
        OpacityCase{"no picture", {0, 0}, {80, 28}, false, false, false, false, false}));

TEST_F(ButtonTest, ResizingAloneKeepsTheOpacityOfTheLastDisplayStep) {
  button.SetPicture(SolidJpeg(80, 28, kNormal).get());
  ASSERT_TRUE(button.ControlStyle() & ControlStyle::Opaque);
  // At 120 x 40 the 80 x 28 picture no longer covers the button, yet the bit stays: a change of
  // bounds does not work it out anew.
  button.SetBounds(10, 10, 120, 40);
  EXPECT_TRUE(button.ControlStyle() & ControlStyle::Opaque);
}

TEST_F(ButtonTest, TransparentFlagGoesToTheDisplayedGraphicButNotToAnIcon) {
  button.SetTransparent(true);
  button.SetPictureNormal(SolidJpeg(8, 8, kNormal).get());
  EXPECT_TRUE(button.Picture().Graphic()->Transparent());
  // The flag reaches the copy on display but not the stored picture.
  EXPECT_FALSE(button.PictureNormal().Graphic()->Transparent());

  // The button's own Transparent is still true here. The icon does not take the flag over and
  // covers all of 80 x 28, so the button must count as opaque.
  button.SetPicture(SolidIcon(80, 28, kNormal).get());
  EXPECT_FALSE(button.Picture().Graphic()->Transparent());
  EXPECT_TRUE(button.ControlStyle() & ControlStyle::Opaque);

  button.SetTransparent(false);
  button.SetPicture(SolidPng(8, 8, kNormal).get());
  EXPECT_FALSE(button.Picture().Graphic()->Transparent());
}

struct AutoSizeCase {
  TAlign align;
  TSize proposed;
};

// Needs no fixture, as the button has no parent here: the calculation is called directly and its
// proposal is not applied.
class CalcAutoSizeTest : public ::testing::TestWithParam<AutoSizeCase> {};

// From 80 x 28 with a 27 x 24 picture.
TEST_P(CalcAutoSizeTest, ProposesWhatTheAlignmentLeavesFree) {
  const AutoSizeCase& c = GetParam();
  TSQButton button;
  button.SetPicture(SolidBitmap(27, 24, kNormal).get());
  button.SetAlign(c.align);
  // Passed by reference: the current size goes in and the proposal comes out. A dimension that the
  // alignment fixes must come back as it went in.
  int width = 80;
  int height = 28;
  EXPECT_TRUE(button.CalcAutoSize(width, height));
  // The extra parentheses keep the preprocessor from splitting the macro's argument at the comma
  // inside the braces.
  EXPECT_EQ((TSize{width, height}), c.proposed);
}

// Left and Right take only the picture's width, giving 27 x 28. Top and Bottom take only its
// height, giving 80 x 24. None takes both, and Client and Custom take neither.
INSTANTIATE_TEST_SUITE_P(Alignments, CalcAutoSizeTest,
                         ::testing::Values(AutoSizeCase{TAlign::None, {27, 24}},
                                           AutoSizeCase{TAlign::Left, {27, 28}},
                                           AutoSizeCase{TAlign::Right, {27, 28}},
                                           AutoSizeCase{TAlign::Top, {80, 24}},
                                           AutoSizeCase{TAlign::Bottom, {80, 24}},
                                           AutoSizeCase{TAlign::Client, {80, 28}},
                                           AutoSizeCase{TAlign::Custom, {80, 28}}));

TEST(SQButtonAutoSize, EmptyPictureProposesZeroAtRunTimeAndNothingInDesign) {
  TSQButton button;
  int width = 80;
  int height = 28;
  EXPECT_TRUE(button.CalcAutoSize(width, height));
  EXPECT_EQ((TSize{width, height}), (TSize{0, 0}));

  button.SetComponentState(ComponentState::Designing);
  // Set again because the first call has overwritten both with zero.
  width = 80;
  height = 28;
  EXPECT_TRUE(button.CalcAutoSize(width, height));
  EXPECT_EQ((TSize{width, height}), (TSize{80, 28}));
}

TEST_F(ButtonTest, AutoSizeFollowsTheDisplayedPicture) {
  button.SetAutoSize(true);
  button.SetPicture(SolidBitmap(27, 24, kNormal).get());
  EXPECT_EQ(button.BoundsRect(), TRect::FromSize(10, 10, 27, 24));

  button.SetPicture(SolidBitmap(26, 22, kNormal).get());
  EXPECT_EQ(button.BoundsRect(), TRect::FromSize(10, 10, 26, 22));

  // Without a picture the calculation proposes 0 x 0, but the button keeps its last size of 26 x
  // 22 instead of vanishing.
  button.SetPicture(nullptr);
  EXPECT_EQ(button.BoundsRect(), TRect::FromSize(10, 10, 26, 22));
}

// Top alignment places the button at the form's origin across its full width of 200, so the
// picture's width of 27 is ignored and its height of 24 applies.
TEST_F(ButtonTest, AutoSizeOfATopAlignedButtonSetsOnlyTheHeight) {
  button.SetAlign(TAlign::Top);
  button.SetAutoSize(true);
  button.SetPicture(SolidBitmap(27, 24, kNormal).get());
  EXPECT_EQ(button.BoundsRect(), TRect::FromSize(0, 0, 200, 24));
}

// The alignment fills the client area of 200 x 60, and the 27 x 24 picture changes neither
// dimension.
TEST_F(ButtonTest, AutoSizeOfAClientAlignedButtonSetsNeither) {
  button.SetAlign(TAlign::Client);
  button.SetAutoSize(true);
  button.SetPicture(SolidBitmap(27, 24, kNormal).get());
  EXPECT_EQ(button.BoundsRect(), TRect::FromSize(0, 0, 200, 60));
}

TEST_F(ButtonTest, CanvasOfAnEmptyPictureIsANewBitmapOfTheButtonsSize) {
  const int invalidates = button.Invalidates;
  // Asking for the canvas is itself a write when nothing is displayed: it creates the bitmap and
  // requests a repaint.
  TCanvas& canvas = button.Canvas();

  const TGraphic* shown = button.Picture().Graphic();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Kind(), TGraphicKind::Bitmap);
  EXPECT_EQ(shown->Width(), 80);
  EXPECT_EQ(shown->Height(), 28);
  EXPECT_GT(button.Invalidates, invalidates);

  // Filling through the returned canvas must show in the displayed picture, which proves that it
  // draws into that bitmap and not into a copy.
  canvas.Brush().Color = kOther;
  canvas.FillRect({0, 0, 80, 28});
  EXPECT_EQ(ColourOf(button.Picture()), kOther);
}

TEST_F(ButtonTest, CanvasOfABitmapDrawsIntoIt) {
  button.SetPicture(SolidBitmap(8, 8, kNormal).get());
  TCanvas& canvas = button.Canvas();
  canvas.Brush().Color = kOther;
  canvas.FillRect({0, 0, 8, 8});
  EXPECT_EQ(ColourOf(button.Picture()), kOther);
}

TEST_F(ButtonTest, CanvasOfAnotherKindFailsAndChangesNothing) {
  std::vector<std::unique_ptr<TGraphic>> graphics;
  graphics.push_back(SolidJpeg(8, 8, kNormal));
  graphics.push_back(SolidPng(8, 8, kNormal));
  for (const auto& graphic : graphics) {
    button.SetPicture(graphic.get());
    const TGraphic* shown = button.Picture().Graphic();
    // Caught by hand because the message is checked as well as the type. Reaching the line after
    // the call counts as a failure.
    try {
      button.Canvas();
      ADD_FAILURE() << "no failure";
    } catch (const EInvalidOperation& e) {
      EXPECT_STREQ(e.what(), "Can only modify an image if it contains a bitmap");
    }
    // The same address as before shows that the failed call neither replaced nor converted the
    // graphic.
    EXPECT_EQ(button.Picture().Graphic(), shown);
  }
}

// The normal colour goes straight into the font and repaints. The other three are stored and leave
// the font's colour alone while the button is in its normal state.
TEST_F(ButtonTest, NormalTextColourAppliesAtOnceTheOthersWait) {
  int invalidates = button.Invalidates;
  button.SetTxtColorNormal(clRed);
  EXPECT_EQ(button.Font().Color(), clRed);
  EXPECT_GT(button.Invalidates, invalidates);

  button.SetTxtColorMouseOver(clYellow);
  button.SetTxtColorMouseDown(clWhite);
  button.SetTxtColorDisable(clOlive);
  EXPECT_EQ(button.Font().Color(), clRed);
  EXPECT_EQ(button.TxtColorMouseOver(), clYellow);
  EXPECT_EQ(button.TxtColorMouseDown(), clWhite);
  EXPECT_EQ(button.TxtColorDisable(), clOlive);
}

// Unlike the layout flags, the offset is not compared with its old value first, so an equal write
// repaints too.
TEST_F(ButtonTest, CaptionOffsetRepaintsAlsoWhenUnchanged) {
  int invalidates = button.Invalidates;
  button.SetTxtOffsetWidth(30);
  EXPECT_EQ(button.TxtOffsetWidth(), 30);
  EXPECT_GT(button.Invalidates, invalidates);
  invalidates = button.Invalidates;
  button.SetTxtOffsetWidth(30);
  EXPECT_GT(button.Invalidates, invalidates);
}

// A `componentState` of 0 is a button that is neither loading nor being designed.
struct PaletteCase {
  const char* name;
  bool visible;
  unsigned componentState;
  bool flagCleared;
};

void PrintTo(const PaletteCase& c, std::ostream* os) {
  *os << c.name;
}

class PaletteChangeTest : public ButtonTest, public ::testing::WithParamInterface<PaletteCase> {};

// True-colour graphics have no palette: a modified flag is only cleared, and
// only where the button would realise a palette at all.
TEST_P(PaletteChangeTest, ModifiedFlagWithoutAPaletteIsClearedWhereItCounts) {
  const PaletteCase& c = GetParam();
  button.SetPicture(SolidBitmap(8, 8, kNormal).get());
  button.SetVisible(c.visible);
  button.SetComponentState(c.componentState);
  // Set after the picture is written, since that write puts a new copy on display and the flag has
  // to be on this one.
  button.Picture().Graphic()->SetPaletteModified(true);

  // Stretch starts as false, so this is a real change. Writing an equal value would skip the
  // display step and leave the flag untouched.
  button.SetStretch(true);  // runs the display step

  EXPECT_EQ(!button.Picture().Graphic()->PaletteModified(), c.flagCleared);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteChangeTest,
    ::testing::Values(PaletteCase{"visible", true, 0, true}, PaletteCase{"hidden", false, 0, false},
                      PaletteCase{"loading", true, ComponentState::Loading, false}));

// With no graphic the result is 0, otherwise it is the palette of the displayed graphic.
TEST_F(ButtonTest, PaletteIsThatOfTheDisplayedGraphic) {
  EXPECT_EQ(button.PicturePalette(), 0u);
  button.SetPicture(SolidBitmap(8, 8, kNormal).get());
  EXPECT_EQ(button.PicturePalette(), button.Picture().Graphic()->Palette());
}

}  // namespace
