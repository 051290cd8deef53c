/*
 * Checks when a WhenOnScreen callback runs: for a shown form from the loop once its window is
 * mapped, for a form that was not shown soon all the same, and for a form freed beforehand not at
 * all.
 */
#include "tests/e2e/platform/GtkBackendFixture.h"

namespace {

class PresentationTest : public GtkBackendTest {};

TEST_F(PresentationTest, AShownFormIsReportedOnScreenOnceItsFirstFrameIsThere) {
  auto& form =
      Application().CreateForm<TPlainForm>("shown", TRect{100, 100, 300, 200}, RGBColor(255, 0, 0));
  bool reported = false;
  bool mappedWhenReported = false;
  form.Show();
  form.WhenOnScreen([&] {
    reported = true;
    // Sampled inside the callback, because a check made after the wait would also pass if the
    // report had come before the window was mapped.
    mappedWhenReported = XWindow(form) != 0 && Screen().IsMapped(XWindow(form));
  });
  EXPECT_FALSE(reported) << "reported from the loop, not from the call";
  ASSERT_TRUE(WaitFor([&] { return reported; }));
  EXPECT_TRUE(mappedWhenReported);
  EXPECT_TRUE(PixelBecomes(150, 150, {255, 0, 0}));
}

TEST_F(PresentationTest, AHiddenFormIsReportedSoonAndAFreedOneNever) {
  auto& hidden = Application().CreateForm<TPlainForm>("hidden", TRect{100, 100, 300, 200},
                                                      RGBColor(0, 0, 255));
  bool hiddenReported = false;
  hidden.WhenOnScreen([&] { hiddenReported = true; });
  EXPECT_TRUE(WaitFor([&] { return hiddenReported; }));

  auto& freed =
      Application().NewForm<TPlainForm>("freed", TRect{150, 150, 300, 200}, RGBColor(0, 255, 0));
  bool freedReported = false;
  freed.Show();
  freed.WhenOnScreen([&] { freedReported = true; });
  // The form goes before the loop has run again, so its callback is still outstanding; Settle then
  // gives a leftover one time to show itself.
  Application().FreeForm(freed);
  Settle();
  EXPECT_FALSE(freedReported);
}

}  // namespace
