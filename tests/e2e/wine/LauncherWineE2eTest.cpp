#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/windows/DemoSiteProcess.h"
#include "tests/e2e/wine/WineLauncherFixture.h"
#include "tests/support/DisplayStackInput.h"

namespace winee2e {
namespace {

namespace input = wgqb::testsupport::input;

// Artwork pixels: the top-left corner is fully transparent; below the picture's panel lies its
// drop shadow, about half transparent.
constexpr Spot kTransparentCorner{0, 0};
constexpr Spot kShadow{361, 605};

TEST_F(WineLauncherTest, TheArtworkBlendsOverTheDesktopUnderTheKeyedLoginWindowAndCloseEnds) {
  DemoSiteProcess site(folder_ / "site");
  ASSERT_TRUE(site.Running());
  session_->Configure(site.Origin());
  const Screenshot desktop = Screen().Capture();
  session_->Start();

  const LauncherWindows windows = WaitForLauncherWindows();
  ASSERT_NE(windows.login, 0u);
  const ScreenRect back = Screen().Geometry(windows.back);
  EXPECT_EQ(back, Screen().Geometry(windows.login)) << "the login window lies over the artwork";
  EXPECT_EQ(back.width, 1024);
  EXPECT_EQ(back.height, 768);
  ASSERT_TRUE(WaitUntil([&] { return YellowPixelsInBrowserArea(windows) > 100; }, 20s))
      << "no status text on the login window";

  const ArtworkFile artwork;
  ASSERT_EQ(artwork.Alpha(kTransparentCorner.x, kTransparentCorner.y), 0);
  ASSERT_GT(artwork.Alpha(kShadow.x, kShadow.y), 60);
  ASSERT_LT(artwork.Alpha(kShadow.x, kShadow.y), 200);
  ASSERT_EQ(artwork.Alpha(kArtwork.x, kArtwork.y), 255);
  auto onDesktop = [&](Spot spot) { return desktop.Pixel(back.x + spot.x, back.y + spot.y); };
  EXPECT_TRUE(WaitUntil([&] {
    return Near(ScreenPixel(windows, kTransparentCorner), onDesktop(kTransparentCorner), 4);
  })) << "a transparent corner shows the desktop";
  const Rgb shadow = artwork.Over(kShadow.x, kShadow.y, onDesktop(kShadow));
  EXPECT_FALSE(Near(shadow, onDesktop(kShadow))) << "the desktop is too close to the shadow";
  EXPECT_TRUE(WaitUntil([&] { return Near(ScreenPixel(windows, kShadow), shadow, 8); }))
      << "the shadow is a blend of the artwork and the desktop";
  const Rgb opaque = artwork.Over(kArtwork.x, kArtwork.y, {});
  EXPECT_TRUE(WaitUntil([&] { return Near(ScreenPixel(windows, kArtwork), opaque, 8); }))
      << "the login window's key colour shows the artwork beneath";
  SaveScreenshot("wine-launcher");

  const ScreenRect login = Screen().Geometry(windows.login);
  input::Click(login.x + kCloseButton.x, login.y + kCloseButton.y);
  EXPECT_EQ(session_->WaitForExit(15s), 0) << session_->Output();
}

}  // namespace
}  // namespace winee2e
