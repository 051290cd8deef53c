/*
 * Plays a two-form demo scene on the headless backend: a centred artwork window with per-pixel
 * alpha, and a colour-keyed window laid at the same top-left corner. The artwork form is created
 * first, through CreateForm, and the keyed form's window is then owned by it. Each test sends
 * pointer input to a HeadlessWindow, then reads back pixels, drags, menu calls or the keyed form's
 * log.
 */
#include <gtest/gtest.h>

#include "tests/support/headless/DemoScene.h"
#include "tests/support/headless/HeadlessApp.h"

namespace {

// The demo scene on the headless backend, played with the same pointer
// sequences a user makes on a real display.
class DemoSceneTest : public ::testing::Test {
 protected:
  DemoSceneTest() {
    artwork.SetPosition(TPosition::ScreenCenter);
    artwork.Show();
    keyed.SetBounds(artwork.Left(), artwork.Top(), 400, 300);
    keyed.Show();
  }
  // Members are initialised in declaration order, so the application exists before the two forms
  // are made through it.
  HeadlessApp app;
  DemoArtworkForm& artwork = Application().CreateForm<DemoArtworkForm>();
  DemoKeyedForm& keyed = Application().NewForm<DemoKeyedForm>();
};

TEST_F(DemoSceneTest, ArtworkWindowShowsItsAlphaAndDragsFromAnyPress) {
  HeadlessWindow& window = HeadlessApp::WindowOf(artwork);
  // Centred on 1366 x 768: (1366 - 400) / 2 = 483 and (768 - 300) / 2 = 234.
  EXPECT_EQ(artwork.BoundsRect(), TRect::FromSize(483, 234, 400, 300));
  EXPECT_EQ(window.AlphaAt(200, 100), 255);
  EXPECT_EQ(window.AlphaAt(1, 1), 0) << "rounded corner";
  EXPECT_NEAR(window.AlphaAt(200, 280), 128, 1);

  window.SimulateMouseDown(TMouseButton::Right, {200, 100});
  EXPECT_EQ(window.MoveDrags(), 1);
}

TEST_F(DemoSceneTest, KeyedWindowPaintsTheKeyWhereNoControlIs) {
  HeadlessWindow& window = HeadlessApp::WindowOf(keyed);
  EXPECT_TRUE(window.ColorKeyEnabled());
  EXPECT_EQ(window.ColorKey(), kDemoColorKey);
  EXPECT_EQ(window.Owner(), artwork.Peer());
  EXPECT_EQ(window.PixelAt(200, 150), kDemoColorKey);
  EXPECT_EQ(window.PixelAt(310, 210), clRed);
  EXPECT_EQ(window.PixelAt(21, 21), 0x081025u);
}

TEST_F(DemoSceneTest, ClicksRightPressMenuAndEdgeResize) {
  HeadlessWindow& window = HeadlessApp::WindowOf(keyed);
  window.SimulateClick({310, 210});
  window.SimulateClick({25, 25});
  window.SimulateClick({320, 220}, TMouseButton::Right);
  ASSERT_EQ(app.Backend().MenuCalls().size(), 1u);
  // The menu opens at the press point in screen coordinates, so the form's own position is added
  // to the client point.
  EXPECT_EQ(app.Backend().MenuCalls()[0].Screen, (TPoint{keyed.Left() + 320, keyed.Top() + 220}));
  app.Backend().ChooseMenuEntry(1);
  // Two pixels from both the right and bottom edges of the 400 x 300 window, which counts as the
  // corner.
  window.SimulateMouseDown(TMouseButton::Left, {398, 298});

  EXPECT_EQ(keyed.Log, (std::vector<std::string>{"click image", "click label", "menu 退出"}));
  EXPECT_EQ(window.ResizeDrags(), std::vector<int>{HitTest::BottomRight});
}

}  // namespace
