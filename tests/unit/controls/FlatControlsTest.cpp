/*
 * Checks the progress bar and the flat button by the pixels they paint on a headless window. The
 * fixture puts both on one form with distinct colours for track, bar and face, and the tests set
 * values or simulate the pointer, then sample single pixels. The bar is read as a string of ten
 * samples and the button by one point of its face. The form is shown last, after both controls are
 * set up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/FlatButton.h"
#include "controls/ProgressBar.h"
#include "platform/Form.h"
#include "tests/support/headless/HeadlessApp.h"

namespace {

constexpr TColor kTrack = RGBColor(40, 40, 40);
constexpr TColor kBar = RGBColor(230, 180, 60);
constexpr TColor kFace = RGBColor(60, 90, 160);

// A white borderless form with a 200 x 10 progress bar at (0, 0) and a
// 80 x 30 button at (0, 20), on the headless backend.
class FlatControlsTest : public ::testing::Test {
 protected:
  FlatControlsTest() : form(Application().CreateForm<TForm>()) {
    form.SetBorderStyle(TFormBorderStyle::None);
    form.SetBounds(0, 0, 200, 60);
    form.SetColor(clWhite);
    bar.SetParent(&form);
    bar.SetBounds(0, 0, 200, 10);
    bar.SetColor(kTrack);
    bar.SetBarColor(kBar);
    button.SetParent(&form);
    button.SetBounds(0, 20, 80, 30);
    button.SetColor(kFace);
    button.Font().SetColor(clWhite);
    button.SetCaption("取消");
    button.OnClick = [this](TComponent*) { ++clicks; };
    form.ShowWindow(ShowCmd::ShowNormal);
  }

  HeadlessWindow& Window() { return HeadlessApp::WindowOf(form); }
  // What the bar shows along its middle line at each tenth of its width.
  std::string BarTenths() {
    // Samples x = 10, 30 ... 190, the middle of each 20-pixel tenth. A colour that is neither bar
    // nor track gives '?', which matches no expected string.
    std::string tenths;
    for (int x = 10; x < 200; x += 20) {
      const TColor c = Window().PixelAt(x, 5);
      tenths += c == kBar ? 'B' : c == kTrack ? '-' : '?';
    }
    return tenths;
  }
  // The face colour just inside the button's left edge, clear of the caption.
  TColor Face() { return Window().PixelAt(8, 35); }

  HeadlessApp app;
  TForm& form;
  TProgressBar& bar = form.Own<TProgressBar>();
  TFlatButton& button = form.Own<TFlatButton>();
  int clicks = 0;
};

TEST_F(FlatControlsTest, TheBarFillsFromTheLeftToPositionOfMax) {
  struct TCase {
    int Max;
    int Position;
    const char* Shown;
  };
  // At 250 of 1000 the fill is 50 pixels wide, so it covers the samples at 10 and 30 but not the
  // one at 50. The last two cases lie outside the range and are held to full and empty.
  const TCase cases[] = {
      {1000, 0, "----------"},   {1000, 500, "BBBBB-----"}, {1000, 1000, "BBBBBBBBBB"},
      {1000, 250, "BB--------"}, {100, 150, "BBBBBBBBBB"},  {100, -5, "----------"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Position) + " of " + std::to_string(c.Max));
    bar.SetMax(c.Max);
    bar.SetPosition(c.Position);
    EXPECT_EQ(BarTenths(), c.Shown);
  }
  bar.SetMax(1000);
  // One thousandth of 200 pixels is 0.2 pixels, which would round to nothing.
  bar.SetPosition(1);
  EXPECT_EQ(Window().PixelAt(5, 5), kBar) << "a tiny amount shows as a dot, not as nothing";
}

TEST_F(FlatControlsTest, AnUnknownAmountSweepsASegmentAlongTheTrackStepByStep) {
  bar.SetMax(0);
  std::vector<std::string> seen;
  for (int step = 0; step < 20; ++step) {
    // Recorded before stepping, so seen[n] is the bar after n steps and the reading after the loop
    // is the one after 20.
    seen.push_back(BarTenths());
    bar.StepIt();
  }
  EXPECT_EQ(seen[0], "----------");
  EXPECT_EQ(seen[5], "-BB-------");
  EXPECT_EQ(seen[10], "----BB----");
  EXPECT_EQ(seen[15], "-------BB-");
  EXPECT_EQ(BarTenths(), seen[0]) << "the sweep starts again";
}

TEST_F(FlatControlsTest, TheButtonShowsPointerAndPressAndClicksOnAReleaseOnItOnly) {
  const TColor normal = Face();
  EXPECT_EQ(normal, kFace);
  EXPECT_EQ(Window().PixelAt(0, 20), clWhite) << "the corners are round";

  Window().SimulateMouseMove({40, 35});
  const TColor hot = Face();
  Window().SimulateMouseDown(TMouseButton::Left, {40, 35});
  const TColor pressed = Face();
  Window().SimulateMouseUp(TMouseButton::Left, {40, 35});
  EXPECT_GT(RedOf(hot), RedOf(normal));
  EXPECT_LT(RedOf(pressed), RedOf(normal));
  // The pointer is still over the button after the release, so the face goes back to the hot
  // colour, not the normal one.
  EXPECT_EQ(Face(), hot);
  EXPECT_EQ(clicks, 1);

  Window().SimulateMouseDown(TMouseButton::Left, {40, 35});
  // x = 150 is well past the button's right edge at 80.
  Window().SimulateMouseMove({150, 35}, TShift::Left);
  Window().SimulateMouseUp(TMouseButton::Left, {150, 35});
  EXPECT_EQ(clicks, 1) << "released elsewhere";
  Window().SimulateMouseLeave();
  EXPECT_EQ(Face(), normal);
}

// The caption's glyphs are smoothed: their cores come near the font's white.
TEST_F(FlatControlsTest, TheButtonCaptionIsCentredInTheFontColour) {
  // The limits start crossed, so left stays above right when no pixel qualifies and the assertion
  // below catches it.
  int left = 80;
  int right = 0;
  // Clear of the round corners, which show the white form.
  for (int y = 20; y < 50; ++y) {
    for (int x = 6; x < 74; ++x) {
      const TColor c = Window().PixelAt(x, y);
      if (RedOf(c) > 200 && GreenOf(c) > 200 && BlueOf(c) > 200) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  ASSERT_LT(left, right) << "no caption drawn";
  // The button's middle is x = 40, so the two edges should add up to 80; a tolerance of 4 lets the
  // caption's centre be off by 2 pixels.
  EXPECT_NEAR(left + right, 80, 4);
}

}  // namespace
