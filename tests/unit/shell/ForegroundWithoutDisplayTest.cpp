/*
 * Runs the full-screen check with DISPLAY unset, empty, naming a server that isn't expected to
 * exist, or malformed; each must give false.
 */
#include <gtest/gtest.h>

#include "core/uPublicUnit.h"
#include "tests/unit/core/TestHome.h"

namespace {

TEST(ForegroundFullScreen, WithoutAnXServerNothingIsFullScreen) {
  const std::optional<std::string> displays[] = {std::nullopt, "", ":4711", "no display at all"};
  for (const auto& display : displays) {
    SCOPED_TRACE(display.value_or("(unset)"));
    TestHome home;
    home.Set("DISPLAY", display);

    EXPECT_FALSE(IsForegroundFullScreen());
  }
}

}  // namespace
