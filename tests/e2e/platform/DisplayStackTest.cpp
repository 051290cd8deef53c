/*
 * Starts a whole display stack, checks that each part answers, and then checks that destroying it
 * ends the X server and changes DISPLAY back.
 */
#include "tests/support/DisplayStack.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace wgqb::testsupport {
namespace {

TEST(DisplayStack, StartsItsProcessesAndStopsThemByPid) {
  std::string display;
  {
    // The inner scope runs the destructor before the checks below.
    DisplayStack stack({.tray = true});
    display = stack.DisplayName();
    EXPECT_EQ(std::getenv("DISPLAY"), display);
    EXPECT_TRUE(stack.Screen().WindowManagerRunning());
    EXPECT_TRUE(stack.Screen().SelectionOwned("_NET_WM_CM_S0"));
    EXPECT_TRUE(stack.Screen().SelectionOwned("_NET_SYSTEM_TRAY_S0"));
    EXPECT_EQ(stack.Screen().ScreenSize(), (ScreenRect{0, 0, 1366, 768}));
    EXPECT_LT(stack.Screen().WorkArea().height, 768);
    EXPECT_TRUE(std::string(std::getenv("HOME")).starts_with(stack.Root().string()));
    stack.StopCompositor();
    EXPECT_FALSE(stack.Screen().SelectionOwned("_NET_WM_CM_S0"));
  }
  // Connecting to the old display must fail now.
  EXPECT_THROW(ScreenProbe{display}, std::runtime_error) << "the X server still runs";
  const char* restored = std::getenv("DISPLAY");
  // DISPLAY may have been unset before, so null is compared as an empty string.
  EXPECT_NE(restored ? restored : "", display);
}

}  // namespace
}  // namespace wgqb::testsupport
