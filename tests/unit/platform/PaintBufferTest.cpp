/*
 * Checks TPaintBuffer, which diverts a canvas into a temporary rectangle and copies it to the
 * target when the buffer ends. Each test opens a buffer in an inner scope, so its destructor does
 * the copying before the target's pixels are examined. The suite runs at device scales 1 and 2.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/BufferedPaint.h"
#include "platform/Canvas.h"
#include "platform/CanvasPeer.h"
#include "platform/Pixels.h"

namespace {

constexpr std::uint32_t kOpaqueBlue = 0xFF0000FFu;
constexpr std::uint32_t kOpaqueRed = 0xFFFF0000u;

// A blue target of 40 x 20 logical pixels at a device scale, with a canvas on it.
class PaintBufferTest : public ::testing::TestWithParam<int> {
 protected:
  PaintBufferTest()
      : pixels({40 * GetParam(), 20 * GetParam()}, GetParam()),
        peer(CanvasPeerOnPixels(pixels)),
        canvas(peer.get()) {
    canvas.Brush().Color = RGBColor(0, 0, 255);
    canvas.FillRect({0, 0, 40, 20});
  }
  // The device pixel at the centre of logical pixel (x, y).
  std::uint32_t At(int x, int y) const {
    // At scale 2, logical (12, 8) is read at device pixel (25, 17); at scale 1 it is (12, 8)
    // itself.
    return pixels.At(x * GetParam() + GetParam() / 2, y * GetParam() + GetParam() / 2);
  }

  // The order matters: the peer draws on the pixels and the canvas on the peer.
  TPixels pixels;
  std::unique_ptr<ICanvasPeer> peer;
  TCanvas canvas;
};

TEST_P(PaintBufferTest, TheBufferReplacesItsRectangleOnlyAndInOneStep) {
  {
    TPaintBuffer buffer(canvas, {10, 5, 30, 15});
    canvas.Brush().Color = clRed;
    canvas.FillRect({0, 0, 20, 20});
    EXPECT_EQ(At(12, 8), kOpaqueBlue) << "nothing reaches the target before the end";
  }
  EXPECT_EQ(At(12, 8), kOpaqueRed) << "drawn inside the buffer";
  EXPECT_EQ(At(25, 8), 0u) << "untouched buffer pixels are transparent and replace the target";
  EXPECT_EQ(At(5, 8), kOpaqueBlue) << "outside the buffer, though drawn on";
  EXPECT_EQ(At(12, 17), kOpaqueBlue);
}

TEST_P(PaintBufferTest, SetAlphaChangesOnlyTheAlphaAndEndingWithoutUpdateLeavesTheTarget) {
  {
    TPaintBuffer buffer(canvas, {0, 0, 20, 20});
    canvas.Brush().Color = clRed;
    canvas.FillRect({0, 0, 10, 20});
    buffer.SetAlpha({0, 0, 20, 10}, 255);
  }
  EXPECT_EQ(At(5, 5), kOpaqueRed);
  EXPECT_EQ(At(15, 5), 0xFF000000u) << "an empty pixel made opaque is black";
  // Below the rectangle given to SetAlpha, so the pixel stays empty.
  EXPECT_EQ(At(15, 15), 0u);
  {
    TPaintBuffer buffer(canvas, {20, 0, 40, 20});
    canvas.Brush().Color = clRed;
    canvas.FillRect({20, 0, 40, 20});
    // Ending early without an update discards the red, and the destructor must not copy it
    // afterwards.
    buffer.End(false);
    EXPECT_EQ(canvas.Peer(), peer.get()) << "the canvas draws on its target again";
  }
  EXPECT_EQ(At(30, 10), kOpaqueBlue);
}

INSTANTIATE_TEST_SUITE_P(Scales, PaintBufferTest, ::testing::Values(1, 2));

}  // namespace
