/*
 * Checks the launcher's two windows under Wine, the artwork and the login window over it, through
 * screen pixels, window geometry and the site's request log. Each test configures the session with
 * a site address before starting it, then waits for both windows. The first two have the site
 * running beforehand and wait for yellow status text before they compare pixels or drag. The last
 * starts the launcher with no site listening and brings the site up once the error text shows.
 * RequestClock then turns the site's log into arrival times, from which the gaps between retries
 * are measured.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/windows/DemoSiteProcess.h"
#include "tests/e2e/wine/WineLauncherFixture.h"
#include "tests/support/DisplayStackInput.h"
#include "tests/support/LocalPort.h"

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
  // Taken before the launcher starts, since its windows will cover these pixels: the blends
  // expected below are computed from this picture.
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

  // The picture file itself is checked first, so that artwork changed at one of these spots fails
  // here and not as a puzzling mismatch on the screen.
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
  // On a desktop close to the shadow's colour the next wait would pass even with no shadow drawn.
  EXPECT_FALSE(Near(shadow, onDesktop(kShadow))) << "the desktop is too close to the shadow";
  EXPECT_TRUE(WaitUntil([&] { return Near(ScreenPixel(windows, kShadow), shadow, 8); }))
      << "the shadow is a blend of the artwork and the desktop";
  // The alpha here is 255, so the backdrop adds nothing and an empty colour will do.
  const Rgb opaque = artwork.Over(kArtwork.x, kArtwork.y, {});
  EXPECT_TRUE(WaitUntil([&] { return Near(ScreenPixel(windows, kArtwork), opaque, 8); }))
      << "the login window's key colour shows the artwork beneath";
  SaveScreenshot("wine-launcher");

  const ScreenRect login = Screen().Geometry(windows.login);
  input::Click(login.x + kCloseButton.x, login.y + kCloseButton.y);
  EXPECT_EQ(session_->WaitForExit(15s), 0) << session_->Output();
}

TEST_F(WineLauncherTest, ADragOnTheArtworkMovesBothWindows) {
  DemoSiteProcess site(folder_ / "site");
  ASSERT_TRUE(site.Running());
  session_->Configure(site.Origin());
  session_->Start();
  const LauncherWindows windows = WaitForLauncherWindows();
  ASSERT_NE(windows.login, 0u);
  ASSERT_TRUE(WaitUntil([&] { return YellowPixelsInBrowserArea(windows) > 100; }, 20s));

  // The press goes through the login window's key colour to the artwork.
  const ScreenRect back = Screen().Geometry(windows.back);
  const int pressX = back.x + kArtwork.x;
  const int pressY = back.y + kArtwork.y;
  input::MovePointer(pressX, pressY);
  input::PressButton(1);
  // Five steps of 12 by 8 pixels end 60 right of and 40 below the press, the offset both windows
  // must show afterwards with their size unchanged.
  for (int step = 1; step <= 5; ++step) {
    std::this_thread::sleep_for(60ms);
    input::MovePointer(pressX + step * 12, pressY + step * 8);
  }
  std::this_thread::sleep_for(200ms);
  input::ReleaseButton(1);
  const ScreenRect moved{back.x + 60, back.y + 40, back.width, back.height};
  EXPECT_TRUE(WaitUntil([&] { return Screen().Geometry(windows.back) == moved; }))
      << "the artwork did not follow the pointer";
  EXPECT_TRUE(WaitUntil([&] { return Screen().Geometry(windows.login) == moved; }))
      << "the login window did not follow the artwork";
}

// The times at which a request for target reaches the site, as a poll of its log sees them.
class RequestClock {
 public:
  // The space after the target ends the match there, so a longer address that merely begins with
  // it is not counted. The site is held by reference and must outlive the clock.
  RequestClock(const DemoSiteProcess& site, std::string target)
      : site_(site), line_("GET " + std::move(target) + " ") {}
  // Waits for the next request; false when none comes within timeout.
  bool WaitForNext(std::chrono::milliseconds timeout) {
    // Requests found by earlier calls don't count, but one logged since the last poll ends the
    // wait at once.
    const std::size_t seen = times_.size();
    return WaitUntil(
        [&] {
          const std::string log = site_.Log();
          std::size_t count = 0;
          for (auto at = log.find(line_); at != std::string::npos; at = log.find(line_, at + 1)) {
            ++count;
          }
          // The whole log is counted afresh at each poll and only the surplus gets a time. Two
          // requests first seen in the same poll get nearly the same time, a gap of about zero.
          while (times_.size() < count) {
            times_.push_back(std::chrono::steady_clock::now());
          }
          return times_.size() > seen;
        },
        timeout);
  }
  std::size_t Count() const { return times_.size(); }
  // Needs later from 1 to Count() - 1, as 0 would index before the first time. Times of 10.0 s and
  // 15.1 s make Gap(1) 5100 ms.
  std::chrono::milliseconds Gap(std::size_t later) const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(times_[later] - times_[later - 1]);
  }

 private:
  const DemoSiteProcess& site_;
  std::string line_;
  std::vector<std::chrono::steady_clock::time_point> times_;
};

TEST_F(WineLauncherTest, TheLoginPageIsAskedForAgainEveryFiveSecondsFromASiteThatComesUpLate) {
  // The number is chosen while nothing listens on it, so the first loads are refused; the site
  // started later takes the same port.
  const int port = wgqb::testsupport::UnusedLocalPort();
  session_->Configure("http://127.0.0.1:" + std::to_string(port));
  session_->Start();
  const LauncherWindows windows = WaitForLauncherWindows();
  ASSERT_NE(windows.login, 0u);
  ASSERT_TRUE(WaitUntil([&] { return StatusTextWidth(windows) > kLoadingTextWidth; }, 20s))
      << "no network-error text while the site refuses";

  DemoSiteProcess site(folder_ / "site", {"--port", std::to_string(port)});
  ASSERT_TRUE(site.Running());
  // Wine's control loads no document: every load of the page fails, and the retry goes on.
  RequestClock requests(site, "/wg/launcher/&version=1000");
  // This first request only gives the starting time: a gap needs two, which the loop has from its
  // first pass.
  ASSERT_TRUE(requests.WaitForNext(10s)) << "the retry did not reach the site: " << site.Log();
  for (int retry = 1; retry <= 2; ++retry) {
    // The wait is longer than the 9 s allowed below, so a retry after 12 s, say, is still timed
    // and fails with its measured gap.
    ASSERT_TRUE(requests.WaitForNext(15s)) << site.Log();
    // The log is polled: a request seen late shortens the next gap by that much.
    EXPECT_GE(requests.Gap(requests.Count() - 1), 4500ms);
    EXPECT_LE(requests.Gap(requests.Count() - 1), 9s);
  }
  EXPECT_GT(StatusTextWidth(windows), kLoadingTextWidth) << "the error text stays";
}

}  // namespace
}  // namespace winee2e
