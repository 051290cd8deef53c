/*
 * Checks how TSQButton paints by rendering the headless form into pixels and comparing them with
 * rectangles, colours or a reference drawing. Paint() renders the form and wraps the result in a
 * TPainted, which reads single pixels or searches an area. The button sits at (10, 10) on a white
 * form, so form coordinates are button coordinates plus 10, and any pixel that is not white comes
 * from the button. The last tests leave pixels aside and follow progress reports from the
 * displayed picture to the button's event.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "controls/PictureRect.h"
#include "platform/CanvasPeer.h"
#include "platform/Pixels.h"
#include "tests/unit/controls/ButtonFixture.h"
#include "tests/unit/controls/TestPictures.h"

namespace {

// Differs from the white form and from the black design outline, so one pixel tells which of them
// was painted.
constexpr TColor kPicture = RGBColor(200, 0, 0);

// The form's client area as painted, pixel by pixel (premultiplied ARGB).
class TPainted {
 public:
  explicit TPainted(const TPixels& pixels) : pixels_(pixels) {}

  std::uint32_t Raw(int x, int y) const { return pixels_.At(x, y); }
  // Opaque pixels only: the colour as 0x00BBGGRR.
  TColor At(int x, int y) const {
    // Turns the channel order round: an opaque 0xFFC80000 gives red 200, green 0 and blue 0, which
    // is 0x000000C8 as a TColor. With a lower alpha the channels are already scaled down, so the
    // colour would come out too dark.
    const std::uint32_t p = Raw(x, y);
    return RGBColor((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  std::uint8_t Alpha(int x, int y) const { return Raw(x, y) >> 24; }
  // Whether anything but `background` was painted in the rectangle.
  bool AnyOtherThan(const TRect& r, TColor background) const {
    // Right and bottom are exclusive, an empty rectangle gives false, and the comparison is exact,
    // so even a faint antialiased pixel counts as painted.
    for (int y = r.Top; y < r.Bottom; ++y) {
      for (int x = r.Left; x < r.Right; ++x) {
        if (!NearColour(At(x, y), background, 0)) {
          return true;
        }
      }
    }
    return false;
  }

 private:
  TPixels pixels_;
};

class ButtonPaintTest : public ButtonTest {
 protected:
  // Renders anew on each call, and painting can change the button, as the fallback to the normal
  // picture does.
  TPainted Paint() { return TPainted(Window().Paint()); }
};

// One layout and the rectangle it should give. The rectangle is the picture's full one, before the
// button cuts it.
struct PlacementCase {
  const char* name;
  TSize picture;
  TPictureLayout layout;
  TRect expected;  // button coordinates
};

// GoogleTest finds this by the argument's type and prints the name for a failing case instead of
// its raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.name;
}

class PicturePlacementTest : public ButtonPaintTest,
                             public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PicturePlacementTest, DrawsThePictureInItsRectangleCutByTheButton) {
  const PlacementCase& c = GetParam();
  button.SetStretch(c.layout.Stretch);
  button.SetCenter(c.layout.Center);
  button.SetProportional(c.layout.Proportional);
  // The bitmap is destroyed at the end of this statement, so the button has to keep its own copy
  // for the paint below.
  button.SetPictureNormal(SolidBitmap(c.picture.Width, c.picture.Height, kPicture).get());

  const TPainted painted = Paint();
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      const TPoint local{x - 10, y - 10};
      // The picture shows where its rectangle and the button overlap: a 100 x 50 picture at
      // natural size fills just the 80 x 28 of the button.
      const bool inside = button.ClientRect().Contains(local) && c.expected.Contains(local);
      ASSERT_EQ(painted.At(x, y), inside ? kPicture : clWhite) << "at " << x << ", " << y;
    }
  }
}

// Centring halves the free space: (80 - 20) / 2 = 30 and (28 - 10) / 2 = 9. Fitting 200 x 100
// takes the smaller of the scales 80 / 200 = 0.4 and 28 / 100 = 0.28, which gives 56 x 28, and (80
// - 56) / 2 = 12 puts it at 12 to 68.
INSTANTIATE_TEST_SUITE_P(
    Cases, PicturePlacementTest,
    ::testing::Values(PlacementCase{"natural size", {20, 10}, {}, {0, 0, 20, 10}},
                      PlacementCase{"stretched", {20, 10}, {.Stretch = true}, {0, 0, 80, 28}},
                      PlacementCase{"centred", {20, 10}, {.Center = true}, {30, 9, 50, 19}},
                      PlacementCase{"larger, cut", {100, 50}, {}, {0, 0, 100, 50}},
                      PlacementCase{"fitted and centred",
                                    {200, 100},
                                    {.Stretch = true, .Center = true, .Proportional = true},
                                    {12, 0, 68, 28}}));

TEST_F(ButtonPaintTest, EmptyDisplayedPictureFallsBackToTheNormalPicture) {
  button.SetPictureNormal(SolidBitmap(80, 28, kPicture).get());
  button.SetCheck(true);  // no check pictures: the displayed picture is empty
  ASSERT_FALSE(button.Picture().HasGraphic());
  const int invalidates = button.Invalidates;

  const TPainted painted = Paint();

  EXPECT_EQ(painted.At(10, 10), kPicture);
  // The button's last pixel: 10 + 80 - 1 = 89 and 10 + 28 - 1 = 37.
  EXPECT_EQ(painted.At(89, 37), kPicture);
  // The paint itself copied the normal picture into the displayed one, which was empty before it.
  EXPECT_EQ(ColourOf(button.Picture()), kPicture);
  EXPECT_GT(button.Invalidates, invalidates) << "the copy asks for one more paint";
}

TEST_F(ButtonPaintTest, WithoutAnyPictureOnlyTheCaptionIsDrawn) {
  EXPECT_FALSE(Paint().AnyOtherThan({0, 0, 200, 60}, clWhite));
  button.SetCaption("Go");
  EXPECT_TRUE(Paint().AnyOtherThan({10, 10, 90, 38}, clWhite));
  EXPECT_FALSE(button.Picture().HasGraphic());
}

// The form with the caption drawn by hand at (offset, top) of the button.
TPainted ReferenceCaption(const TSQButton& button, int top) {
  TPixels pixels({200, 60});
  {
    // The inner block destroys the canvas and then its peer before the pixels are read, so that
    // the drawing is finished by then.
    const std::unique_ptr<ICanvasPeer> peer = CanvasPeerOnPixels(pixels);
    peer->FillRect({0, 0, 200, 60}, clWhite);
    // Moves the origin first, so that the clip and the text below are given in the button's own
    // coordinates.
    peer->Translate(button.Left(), button.Top());
    peer->ClipRect({0, 0, button.Width(), button.Height()});
    TCanvas canvas(peer.get());
    canvas.Font().Assign(button.Font());
    // Keeps TextOut from filling the box behind the text, which would add pixels that the button
    // does not paint.
    canvas.Brush().Style = TBrushStyle::Clear;
    canvas.TextOut(button.TxtOffsetWidth(), top, button.Caption());
  }
  return TPainted(pixels);
}

struct CaptionTopCase {
  int fontHeight;
  int buttonHeight;
};

void PrintTo(const CaptionTopCase& c, std::ostream* os) {
  *os << "font " << c.fontHeight << ", button " << c.buttonHeight << " high";
}

class CaptionTopPaintTest : public ButtonPaintTest,
                            public ::testing::WithParamInterface<CaptionTopCase> {};

// Compares the button with a caption drawn by hand at the computed height, pixel by pixel and with
// alpha, so font, offset and clipping have to agree as well.
TEST_P(CaptionTopPaintTest, CaptionSitsAtHalfTheFreeHeightRoundedToEven) {
  const CaptionTopCase& c = GetParam();
  button.SetBounds(10, 10, 80, c.buttonHeight);
  button.Font().SetHeight(c.fontHeight);
  button.SetCaption("Close");
  const int textHeight = TCanvas::MeasureText(button.Font(), "Close").Height;
  // The default rounding mode takes halves to the even neighbour.
  const int top = static_cast<int>(std::nearbyint((c.buttonHeight - textHeight) / 2.0));

  const TPainted painted = Paint();
  const TPainted expected = ReferenceCaption(button, top);
  // Guards against an empty comparison: if no caption were drawn, or a shift of one row made no
  // difference, the match above would prove nothing.
  const TPainted oneLower = ReferenceCaption(button, top + 1);
  bool differsFromOneLower = false;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      ASSERT_EQ(painted.Raw(x, y), expected.Raw(x, y))
          << "at " << x << ", " << y << " (text height " << textHeight << ", top " << top << ")";
      differsFromOneLower |= painted.Raw(x, y) != oneLower.Raw(x, y);
    }
  }
  EXPECT_TRUE(differsFromOneLower);
}

// Fonts of 10 and 11 pixels measure an odd and an even text height here, so
// that both exact and rounded halves occur.
INSTANTIATE_TEST_SUITE_P(Heights, CaptionTopPaintTest,
                         ::testing::Values(CaptionTopCase{-10, 28}, CaptionTopCase{-10, 22},
                                           CaptionTopCase{-10, 24}, CaptionTopCase{-10, 26},
                                           CaptionTopCase{-11, 28}, CaptionTopCase{-11, 25}));

TEST_F(ButtonPaintTest, CaptionIsCutAtTheButtonsRightEdge) {
  button.SetBounds(10, 10, 40, 28);
  button.SetCaption("A caption far wider than its button");
  const TPainted painted = Paint();
  // The button ends at 10 + 40 = 50, so its last 15 columns must show text and everything from 50
  // on must stay white.
  EXPECT_TRUE(painted.AnyOtherThan({35, 10, 50, 38}, clWhite));
  EXPECT_FALSE(painted.AnyOtherThan({50, 0, 200, 60}, clWhite));
}

TEST_F(ButtonPaintTest, CaptionOffsetBeyondTheWidthShowsNoCaption) {
  button.SetCaption("Close");
  // An offset of 80 equals the button's width, so the text would start exactly where the clipping
  // begins.
  button.SetTxtOffsetWidth(80);
  EXPECT_FALSE(Paint().AnyOtherThan({0, 0, 200, 60}, clWhite));
}

TEST_F(ButtonPaintTest, CaptionTakesTheFontAndItsStateColour) {
  button.SetCaption("MMMM");
  button.SetTxtColorNormal(clRed);
  button.SetTxtOffsetWidth(2);
  const TPainted painted = Paint();
  // GDI+ under Wine leaves even the stems of small text slightly antialiased.
#ifdef _WIN32
  constexpr int kCoverageSlack = 0x20;
#else
  constexpr int kCoverageSlack = 0;
#endif
  // One pixel in the full text colour is enough. The edges of the letters blend with the white
  // behind them, so most painted pixels may be paler.
  bool red = false;
  for (int y = 10; y < 38 && !red; ++y) {
    for (int x = 10; x < 90 && !red; ++x) {
      red = NearColour(painted.At(x, y), clRed, kCoverageSlack);
    }
  }
  EXPECT_TRUE(red);
}

// A picture format and a glass area, with the expected effect on the part of the caption that runs
// past the picture.
struct GlassCase {
  const char* name;
  bool jpeg;
  TRect glassArea;  // form client coordinates
  bool captionCut;
};

void PrintTo(const GlassCase& c, std::ostream* os) {
  *os << c.name;
}

class GlassPaintTest : public ButtonPaintTest, public ::testing::WithParamInterface<GlassCase> {};

// A 30 x 28 picture on an 80 x 28 button, with a caption that runs past it.
TEST_P(GlassPaintTest, OnGlassAnOpaquePictureIsBufferedAndTheCaptionCutAtItsEdge) {
  const GlassCase& c = GetParam();
  const TColor blue = RGBColor(0, 0, 200);
  if (c.jpeg) {
    button.SetPictureNormal(SolidJpeg(30, 28, blue).get());
  } else {
    button.SetPictureNormal(SolidPng(30, 28, blue).get());
  }
  button.SetCaption("A caption far wider than the picture");
  button.SetTxtOffsetWidth(5);
  Window().SetGlassArea(c.glassArea);

  const TPainted painted = Paint();

  EXPECT_TRUE(NearColour(painted.At(10, 10), blue)) << "picture's corner";
  // The picture is 30 x 28 and starts at (10, 10), so its last pixel is (39, 37).
  EXPECT_TRUE(NearColour(painted.At(39, 37), blue)) << "picture's far corner";
  EXPECT_EQ(painted.Alpha(39, 37), 255);
  bool captionInPicture = false;
  for (int y = 10; y < 38; ++y) {
    for (int x = 15; x < 40; ++x) {
      // The caption starts at 10 + 5 = 15 and the picture ends at 40. The tolerance of 40 keeps
      // small colour errors of the JPEG from counting as text.
      captionInPicture |= !NearColour(painted.At(x, y), blue, 40);
    }
  }
  EXPECT_TRUE(captionInPicture);
  // Looks at the button to the right of the picture: it stays white when the caption is cut at the
  // picture's edge and shows text otherwise.
  EXPECT_EQ(painted.AnyOtherThan({40, 10, 90, 38}, clWhite), !c.captionCut);
  EXPECT_FALSE(button.ControlState() & ControlState::GlassPaint) << "marked only while painted";
}

// Glass matters only where it meets the button. The strip covers rows 30 to 39 and the button rows
// 10 to 37, so they overlap, whereas glass from x = 100 misses a button that ends at 90. An empty
// rectangle means no glass.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlassPaintTest,
    ::testing::Values(
        GlassCase{"JPEG on glass", true, {0, 0, 200, 60}, true},
        GlassCase{"JPEG on a glass strip that touches it", true, {0, 30, 200, 40}, true},
        GlassCase{"JPEG beside the glass", true, {100, 0, 200, 60}, false},
        GlassCase{"JPEG without glass", true, {}, false},
        GlassCase{"PNG on glass takes the plain path", false, {0, 0, 200, 60}, false}));

TEST_F(ButtonPaintTest, DesignModeOutlinesTheButtonRunTimeDoesNot) {
  EXPECT_EQ(Paint().At(12, 10), clWhite);
  button.SetComponentState(ComponentState::Designing);
  // The point lies on the button's top row, away from the corner, where only the outline can
  // paint, as there is neither picture nor caption.
  EXPECT_EQ(Paint().At(12, 10), clBlack);
}

// A repaint is expected only when incremental display is on and the report asks for a redraw; the
// four cases cover each combination.
struct ProgressCase {
  bool incremental;
  bool redrawNow;
  bool repaints;
};

class ProgressTest : public ButtonTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, RepaintsOnlyForIncrementalDisplayWhenAskedAndAlwaysReports) {
  const ProgressCase& c = GetParam();
  button.SetIncrementalDisplay(c.incremental);
  button.SetPicture(SolidBitmap(8, 8, kPicture).get());
  struct Report {
    TGraphic* sender;
    TProgressStage stage;
    std::uint8_t percent;
    bool redrawNow;
    TRect r;
    std::string msg;
  };
  std::vector<Report> reports;
  button.OnProgress = [&reports](TGraphic& sender, TProgressStage stage, std::uint8_t percent,
                                 bool redrawNow, const TRect& r, const std::string& msg) {
    reports.push_back({&sender, stage, percent, redrawNow, r, msg});
  };
  TGraphic& graphic = *button.Picture().Graphic();
  // Read after the picture was set, because setting it may ask for repaints of its own.
  const int invalidates = button.Invalidates;

  // Raises the picture's event directly, as a graphic does while it loads, so the values are known
  // and no file is needed.
  button.Picture().OnProgress(graphic, TProgressStage::Running, 40, c.redrawNow, {0, 0, 8, 4},
                              "rows");

  EXPECT_EQ(button.Invalidates > invalidates, c.repaints);
  // The report must come through exactly once in each case, also when nothing is repainted, and
  // the next lines index it.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].sender, &graphic);
  EXPECT_EQ(reports[0].stage, TProgressStage::Running);
  EXPECT_EQ(reports[0].percent, 40);
  EXPECT_EQ(reports[0].redrawNow, c.redrawNow);
  EXPECT_EQ(reports[0].r, (TRect{0, 0, 8, 4}));
  EXPECT_EQ(reports[0].msg, "rows");
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressTest,
                         ::testing::Values(ProgressCase{true, true, true},
                                           ProgressCase{true, false, false},
                                           ProgressCase{false, true, false},
                                           ProgressCase{false, false, false}));

TEST_F(ButtonTest, LoadingTheDisplayedPictureReportsItsProgress) {
  TTempFolder folder;
  const auto path = folder.Path() / "picture.png";
  WriteBytes(path, SolidPngBytes(12, 6, kPicture));
  std::vector<TProgressStage> stages;
  button.OnProgress = [&stages](TGraphic&, TProgressStage stage, std::uint8_t, bool, const TRect&,
                                const std::string&) { stages.push_back(stage); };

  // A real load raises the same chain: the graphic reports to the picture, and the picture to the
  // button's event.
  button.Picture().LoadFromFile(path.string());

  EXPECT_EQ(stages, (std::vector{TProgressStage::Starting, TProgressStage::Ending}));
  EXPECT_EQ(ColourOf(button.Picture()), kPicture);
}

}  // namespace
