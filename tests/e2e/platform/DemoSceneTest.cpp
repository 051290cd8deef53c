#include "tests/support/headless/DemoScene.h"

#include "tests/e2e/platform/GtkBackendFixture.h"

using wgqb::testsupport::Rgb;
using wgqb::testsupport::ScreenRect;
namespace input = wgqb::testsupport::input;

namespace {

// The launcher-like demo scene on the real backend, played with real pointer
// events: the same form code as the headless demo test.
class DemoSceneTest : public GtkBackendTest {
 protected:
  void SetUp() override {
    GtkBackendTest::SetUp();
    artwork = &Application().CreateForm<DemoArtworkForm>();
    artwork->SetPosition(TPosition::ScreenCenter);
    ShowAndWait(*artwork);
    keyed = &Application().NewForm<DemoKeyedForm>();
    keyed->SetBounds(artwork->Left(), artwork->Top(), 400, 300);
    ShowAndWait(*keyed);
  }
  // A point of the keyed window on the screen.
  TPoint At(int x, int y) const { return {keyed->Left() + x, keyed->Top() + y}; }
  void Click(TPoint p, int button = 1) const { input::Click(p.X, p.Y, button); }

  DemoArtworkForm* artwork = nullptr;
  DemoKeyedForm* keyed = nullptr;
};

TEST_F(DemoSceneTest, ShowsTheArtworkThroughTheKeyedWindowWithItsControlsOnTop) {
  EXPECT_EQ(Geometry(*artwork), (ScreenRect{483, 234, 400, 300}));
  const TPoint body = At(200, 150);
  EXPECT_TRUE(PixelBecomes(body.X, body.Y, Rgb{26, 64, 115})) << "artwork body";
  const TPoint image = At(310, 210);
  EXPECT_TRUE(PixelBecomes(image.X, image.Y, Rgb{255, 0, 0})) << "image";
  const TPoint label = At(21, 21);
  EXPECT_TRUE(PixelBecomes(label.X, label.Y, Rgb{0x25, 0x10, 0x08})) << "label";
  Screen().Capture().SavePng(WGQB_BUILD_DIR "/demo-scene.png");
}

TEST_F(DemoSceneTest, ControlsTakeClicksAndTheMenuOpensAtThePointer) {
  Click(At(310, 210));
  Click(At(25, 25));
  ASSERT_TRUE(WaitFor([&] { return keyed->Log.size() == 2; }));

  Click(At(320, 220), 3);
  std::vector<wgqb::testsupport::XWindowId> menus;
  ASSERT_TRUE(WaitFor([&] {
    menus = Screen().MappedWindowsOfType("_NET_WM_WINDOW_TYPE_POPUP_MENU");
    return !menus.empty();
  }));
  const ScreenRect menu = Screen().Geometry(menus.front());
  EXPECT_NEAR(menu.x, At(320, 220).X, 2);
  EXPECT_NEAR(menu.y, At(320, 220).Y, 2);
  Screen().Capture().SavePng(WGQB_BUILD_DIR "/demo-scene-menu.png");
  Settle(std::chrono::milliseconds(600));
  input::Click(menu.x + menu.width / 2, menu.y + menu.height * 3 / 4);  // the second entry

  EXPECT_TRUE(WaitFor([&] { return keyed->Log.size() == 3; }));
  EXPECT_EQ(keyed->Log, (std::vector<std::string>{"click image", "click label", "menu 退出"}));
}

// Presses fall through the key colour onto the artwork, which starts the
// window manager's move. (The keyed window's resize edges are key-coloured in
// this scene, so on a real display they let the pointer through as well.)
TEST_F(DemoSceneTest, PressesThroughTheKeyColourDragTheArtwork) {
  const ScreenRect before = Geometry(*artwork);
  bool pressed = false;
  artwork->OnMouseDown = [&, drag = artwork->OnMouseDown](TComponent* sender, TMouseButton button,
                                                          TShiftState shift, int x, int y) {
    pressed = true;
    drag(sender, button, shift, x, y);
  };
  const TPoint grip = At(200, 150);
  DragPointer(grip, {grip.X - 80, grip.Y - 50}, [&] { return pressed; });
  EXPECT_TRUE(WaitFor([&] {
    return Geometry(*artwork) == ScreenRect{before.x - 80, before.y - 50, 400, 300};
  }));

  EXPECT_TRUE(keyed->Log.empty());
}

}  // namespace
