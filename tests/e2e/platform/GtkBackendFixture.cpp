/*
 * Implements the slower helpers of the backend tests: comparing colours, waiting for a pixel and
 * dragging with the real pointer. Each wait pumps GTK and the application, so the code under test
 * makes progress meanwhile.
 */
#include "tests/e2e/platform/GtkBackendFixture.h"

#include <cstdlib>

::testing::AssertionResult ColourNear(const wgqb::testsupport::Rgb& actual,
                                      const wgqb::testsupport::Rgb& expected, int tolerance) {
  // The limit is inclusive and applies to each channel alone: with tolerance 3, 252 matches 255
  // but 251 does not.
  const bool near = std::abs(actual.red - expected.red) <= tolerance &&
                    std::abs(actual.green - expected.green) <= tolerance &&
                    std::abs(actual.blue - expected.blue) <= tolerance;
  if (near) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "pixel (" << int(actual.red) << ", " << int(actual.green) << ", " << int(actual.blue)
         << "), expected (" << int(expected.red) << ", " << int(expected.green) << ", "
         << int(expected.blue) << ")";
}

::testing::AssertionResult GtkBackendTest::PixelBecomes(int x, int y,
                                                        const wgqb::testsupport::Rgb& expected) {
  wgqb::testsupport::Rgb last;
  if (WaitFor([&] {
        // Each poll takes a new screenshot; the last pixel is kept for the failure message.
        last = Screen().Capture().Pixel(x, y);
        return static_cast<bool>(ColourNear(last, expected));
      })) {
    return ::testing::AssertionSuccess();
  }
  return ColourNear(last, expected) << " at (" << x << ", " << y << ")";
}

void GtkBackendTest::DragPointer(TPoint from, TPoint to,
                                 const std::function<bool()>& pressHandled) {
  namespace input = wgqb::testsupport::input;
  input::MovePointer(from.X, from.Y);
  input::PressButton(1);
  // An expectation rather than an assertion, so the drag goes on and the button is released even
  // when this fails.
  EXPECT_TRUE(WaitFor(pressHandled)) << "the press was not handled";
  Settle(std::chrono::milliseconds(100));
  constexpr int kSteps = 10;
  for (int step = 1; step <= kSteps; ++step) {
    // Multiplying before dividing makes the last step land exactly on the target: from 200 to 120,
    // step 1 gives 192 and step 10 gives 120.
    input::MovePointer(from.X + (to.X - from.X) * step / kSteps,
                       from.Y + (to.Y - from.Y) * step / kSteps);
    Settle(std::chrono::milliseconds(20));
  }
  input::ReleaseButton(1);
}
