#include "tests/e2e/platform/GtkBackendFixture.h"

#include <cstdlib>

::testing::AssertionResult ColourNear(const wgqb::testsupport::Rgb& actual,
                                      const wgqb::testsupport::Rgb& expected, int tolerance) {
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
