#include <gtest/gtest.h>

#include "platform/cairo/CairoCanvas.h"
#include "platform/gtk/GtkDeviceScale.h"
#include "platform/gtk/GtkShape.h"

// A window's picture is painted in logical pixels onto an image of its device pixels; its shape
// goes to the X server in device pixels. Both must agree with the same picture at scale 1.
namespace {

constexpr TColor kKey = RGBColor(133, 112, 26);

// A key-coloured picture with opaque blocks, a one-pixel line and a one-pixel hole among them.
void PaintPicture(cairo_t* cr) {
  cairo_set_source_rgb(cr, 133 / 255.0, 112 / 255.0, 26 / 255.0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 1, 0, 0);
  const TRect blocks[] = {{2, 3, 9, 7}, {9, 3, 10, 12}, {11, 1, 17, 12}};
  for (const TRect& block : blocks) {
    cairo_rectangle(cr, block.Left, block.Top, block.Width(), block.Height());
  }
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 133 / 255.0, 112 / 255.0, 26 / 255.0);
  cairo_rectangle(cr, 13, 5, 1, 1);
  cairo_fill(cr);
}

CairoRegionPtr KeptRegion(TSize logical, int scale) {
  TSurfacePtr image = DeviceImage(CAIRO_FORMAT_RGB24, logical, scale);
  TCairoPtr cr(cairo_create(image.get()));
  PaintPicture(cr.get());
  return RegionWithoutColor(image.get(), kKey);
}

class DeviceScaleTest : public ::testing::TestWithParam<int> {};

TEST_P(DeviceScaleTest, APicturePaintedAtScaleKeepsTheScaledShapeOfThePictureAtScaleOne) {
  const int scale = GetParam();
  const TSize logical{20, 14};
  CairoRegionPtr atScale = KeptRegion(logical, scale);
  CairoRegionPtr atOne = KeptRegion(logical, 1);
  EXPECT_TRUE(cairo_region_equal(atScale.get(), DeviceRegion(atOne.get(), scale).get()));
  const cairo_rectangle_int_t hole{13 * scale, 5 * scale, scale, scale};
  EXPECT_EQ(cairo_region_contains_rectangle(atScale.get(), &hole), CAIRO_REGION_OVERLAP_OUT);
}

TEST_P(DeviceScaleTest, ABufferedPaintIsAsSharpAsAPaintStraightOntoTheTarget) {
  const int scale = GetParam();
  const TSize logical{20, 14};
  TSurfacePtr straight = DeviceImage(CAIRO_FORMAT_RGB24, logical, scale);
  TSurfacePtr buffered = DeviceImage(CAIRO_FORMAT_RGB24, logical, scale);
  PaintPicture(TCairoPtr(cairo_create(straight.get())).get());
  {
    TCairoPtr target(cairo_create(buffered.get()));
    TCairoPaintBuffer buffer(target.get(), {0, 0, logical.Width, logical.Height});
    PaintPicture(buffer.Context());
  }
  CairoRegionPtr fromStraight = RegionWithoutColor(straight.get(), kKey);
  CairoRegionPtr fromBuffered = RegionWithoutColor(buffered.get(), kKey);
  EXPECT_TRUE(cairo_region_equal(fromStraight.get(), fromBuffered.get()));
}

INSTANTIATE_TEST_SUITE_P(Scales, DeviceScaleTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "x" + std::to_string(info.param); });

}  // namespace
