#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/Picture.h"

namespace {

// A white bitmap to draw on, read back as 0x00RRGGBB.
class CanvasTest : public ::testing::Test {
 protected:
  CanvasTest() : bitmap(100, 40) {
    canvas().Brush().Color = clWhite;
    canvas().FillRect({0, 0, 100, 40});
  }
  TCanvas& canvas() { return bitmap.Canvas(); }
  std::uint32_t Rgb(int x, int y) { return bitmap.Pixels()->At(x, y) & 0xFFFFFF; }
  int CountNotWhite(const TRect& r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y) {
      for (int x = r.Left; x < r.Right; ++x) {
        n += Rgb(x, y) != 0xFFFFFF ? 1 : 0;
      }
    }
    return n;
  }
  TBitmap bitmap;
};

TEST_F(CanvasTest, TextHeightFollowsThePixelHeightOfTheFont) {
  canvas().Font().SetName("Tahoma");
  canvas().Font().SetHeight(-11);
  int small = canvas().TextHeight("Ag");
  canvas().Font().SetName("微软雅黑");
  canvas().Font().SetHeight(-21);
  int large = canvas().TextHeight("正在為您加載資源");
  EXPECT_GE(small, 11);
  EXPECT_LE(small, 16);
  EXPECT_GE(large, 21);
  EXPECT_LE(large, 32);
  EXPECT_GT(canvas().TextWidth("正在為您加載資源"), 8 * 15) << "the CJK text has glyphs";
}

TEST_F(CanvasTest, TextOutDrawsInTheFontColourAtItsPointOnly) {
  canvas().Font().SetColor(clRed);
  canvas().Brush().Style = TBrushStyle::Clear;
  canvas().TextOut(50, 10, "MMMM");
  TSize extent = canvas().TextExtent("MMMM");
  EXPECT_EQ(CountNotWhite({0, 0, 50, 40}), 0);
  EXPECT_GT(CountNotWhite(TRect::FromSize(50, 10, extent.Width, extent.Height)), 20);
  // The most covered pixel is the font's red. GDI+ under Wine leaves even the
  // stems of small text slightly antialiased.
#ifdef _WIN32
  constexpr std::uint32_t kCoverageSlack = 0x20;
#else
  constexpr std::uint32_t kCoverageSlack = 0;
#endif
  bool sawRed = false;
  for (int x = 50; x < 50 + extent.Width; ++x) {
    for (int y = 10; y < 10 + extent.Height; ++y) {
      const std::uint32_t rgb = Rgb(x, y);
      sawRed = sawRed || (rgb >> 16 == 0xFF && ((rgb >> 8) & 0xFF) <= kCoverageSlack &&
                          (rgb & 0xFF) <= kCoverageSlack);
    }
  }
  EXPECT_TRUE(sawRed);
}

TEST_F(CanvasTest, SolidBrushFillsBehindTheTextAndClearBrushDoesNot) {
  canvas().Brush().Color = clYellow;
  canvas().TextOut(0, 0, " ");
  EXPECT_EQ(Rgb(1, 1), 0xFFFF00u);
  canvas().Brush().Color = clBlack;
  canvas().Brush().Style = TBrushStyle::Clear;
  canvas().TextOut(0, 20, " ");
  EXPECT_EQ(Rgb(1, 21), 0xFFFFFFu);
}

TEST_F(CanvasTest, HollowRectangleWithADashedPenOutlinesWithGaps) {
  canvas().Brush().Style = TBrushStyle::Clear;
  canvas().Pen().Style = TPenStyle::Dash;
  canvas().Pen().Color = clBlack;
  canvas().Rectangle({10, 5, 90, 35});
  int onTopEdge = CountNotWhite({10, 5, 90, 6});
  EXPECT_GT(onTopEdge, 30);
  EXPECT_LT(onTopEdge, 80) << "dashed, not solid";
  EXPECT_EQ(CountNotWhite({12, 7, 88, 33}), 0) << "hollow";
}

TEST_F(CanvasTest, RoundRectFillsInsideItsCornersOnly) {
  canvas().Brush().Color = clRed;
  canvas().FillRoundRect({10, 10, 90, 30}, 10);

  EXPECT_EQ(Rgb(50, 20), 0xFF0000u) << "middle";
  EXPECT_EQ(Rgb(11, 20), 0xFF0000u) << "middle of the left edge";
  EXPECT_EQ(Rgb(10, 10), 0xFFFFFFu) << "top-left corner";
  EXPECT_EQ(Rgb(89, 29), 0xFFFFFFu) << "bottom-right corner";
  EXPECT_EQ(CountNotWhite({0, 0, 100, 10}) + CountNotWhite({0, 30, 100, 40}), 0);
}

TEST_F(CanvasTest, StretchDrawScalesAGraphicIntoTheRectangle) {
  TBitmap source(2, 1);
  source.Canvas().Brush().Color = clRed;
  source.Canvas().FillRect({0, 0, 1, 1});
  source.Canvas().Brush().Color = clBlack;
  source.Canvas().FillRect({1, 0, 2, 1});
  canvas().StretchDraw({20, 10, 60, 30}, source);
  EXPECT_EQ(Rgb(22, 20), 0xFF0000u);
  EXPECT_EQ(Rgb(57, 20), 0x000000u);
  EXPECT_EQ(Rgb(19, 20), 0xFFFFFFu);
  EXPECT_EQ(Rgb(60, 20), 0xFFFFFFu);
  EXPECT_EQ(Rgb(40, 31), 0xFFFFFFu);
}

}  // namespace
