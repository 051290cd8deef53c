/*
 * Checks that the parts of a form painted in its transparent colour show what lies beneath and let
 * clicks through, while a control in another colour stays visible and clickable. A keyed form lies
 * over a plain green one, and each test reads screen pixels and then sends real clicks. The same
 * test runs with and without a compositor.
 */
#include "platform/Control.h"
#include "tests/e2e/platform/GtkBackendFixture.h"

using wgqb::testsupport::Rgb;
namespace input = wgqb::testsupport::input;

namespace {

constexpr TColor kKey = RGBColor(133, 112, 26);

// A windowless block of one colour that counts the presses it receives.
class TSwatch : public TGraphicControl {
 public:
  int Presses = 0;

 protected:
  void Paint(TCanvas& canvas) override {
    canvas.Brush().Color = Color();
    canvas.FillRect(ClientRect());
  }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    // Counts the press, then leaves the normal handling to the base class.
    ++Presses;
    TGraphicControl::MouseDown(button, shift, x, y);
  }
};

class TKeyedForm : public TPlainForm {
 public:
  // The form covers 150 to 390 across and 150 to 310 down. The swatch's offset of 20 puts it at
  // 170 to 250 across and 170 to 230 down on the screen.
  TKeyedForm() : TPlainForm("keyed", TRect{150, 150, 390, 310}, kKey) {
    swatch.SetParent(this);
    swatch.SetBounds(20, 20, 80, 60);
    swatch.SetColor(RGBColor(255, 0, 0));
    SetTransparentColorValue(kKey);
    SetTransparentColor(true);
  }
  TSwatch swatch;
};

class ColorKeyTest : public GtkBackendTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    if (!GetParam()) {
      // Stopped before the backend is installed, so the backend starts on a display without one.
      Stack().StopCompositor();
    }
    GtkBackendTest::SetUp();
  }
  void TearDown() override {
    GtkBackendTest::TearDown();
    // The stack is shared between tests, so the compositor is brought back for the next one.
    Stack().StartCompositor();
  }
};

TEST_P(ColorKeyTest, KeyColouredPartsAreSeeThroughAndClickThrough) {
  auto& beneath = Application().CreateForm<TPlainForm>("beneath", TRect{100, 100, 500, 400},
                                                       RGBColor(0, 255, 0));
  int pressesBeneath = 0;
  beneath.OnMouseDown = [&](TComponent*, TMouseButton, TShiftState, int, int) { ++pressesBeneath; };
  ShowAndWait(beneath);
  auto& keyed = Application().NewForm<TKeyedForm>();
  int pressesKeyed = 0;
  keyed.OnMouseDown = [&](TComponent*, TMouseButton, TShiftState, int, int) { ++pressesKeyed; };
  ShowAndWait(keyed);

  // (350, 250) is inside the keyed form but outside the swatch, so it shows the green form; (200,
  // 200) is inside the swatch.
  EXPECT_TRUE(PixelBecomes(350, 250, Rgb{0, 255, 0})) << "key colour shows beneath";
  EXPECT_TRUE(PixelBecomes(200, 200, Rgb{255, 0, 0})) << "the swatch stays";

  input::Click(350, 250);
  EXPECT_TRUE(WaitFor([&] { return pressesBeneath == 1; }));
  input::Click(200, 200);
  EXPECT_TRUE(WaitFor([&] { return keyed.swatch.Presses == 1; }));
  // Checked after both clicks have arrived: the keyed form itself got neither, and the form
  // beneath got only the first.
  EXPECT_EQ(pressesKeyed, 0);
  EXPECT_EQ(pressesBeneath, 1);
}

INSTANTIATE_TEST_SUITE_P(Compositor, ColorKeyTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "With" : "Without"; });

}  // namespace
