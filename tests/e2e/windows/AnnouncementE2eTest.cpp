/*
 * Runs the built launcher against a demo site and checks when an announcement appears, where it
 * stands and whether it is recorded. Each test has its own site; Start writes lander.ini with the
 * chosen feed before it launches the program. The tests then follow the launcher from outside,
 * through the site's request log, the PopupList entry in lander.ini and the windows on the X
 * screen. They end by closing the back window and expecting exit code 0.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/app/CloseRequest.h"
#include "tests/e2e/app/LauncherProcess.h"
#include "tests/e2e/shell/TestWindow.h"
#include "tests/e2e/windows/DemoSiteProcess.h"
#include "tests/support/DisplayStack.h"
#include "tests/support/DisplayStackInput.h"

// Announcements as a player meets them: the built launcher on the display stack with the demo
// site's feeds. The program is built once for each GTK scale of the display: sizes below are the
// launcher's own (logical) pixels, the screen's device pixels are these times the scale.
namespace {

namespace fs = std::filesystem;
namespace input = wgqb::testsupport::input;
using namespace std::chrono_literals;
using wgqb::testsupport::DisplayStackTest;
using wgqb::testsupport::ScreenRect;
using wgqb::testsupport::WaitUntil;
using wgqb::testsupport::XWindowId;

constexpr char kPopupTitle[] = "拓路公告";
constexpr char kTitle[] = "星樂霧港奇兵錄";
constexpr int kScale = WGQB_DISPLAY_SCALE;

// At a scale of 2, for example, the announcement's logical width of 258 is 516 on the screen.
int Device(int logical) {
  return logical * kScale;
}

class AnnouncementE2eTest : public DisplayStackTest {
 public:
  // Hides the base's static method of the same name, so the screen is made large enough to keep
  // 1366 x 768 logical pixels at every scale.
  static void SetUpTestSuite() {
    DisplayStackTest::SetUpTestSuite(
        {.width = Device(1366), .height = Device(768), .scale = kScale});
  }

 protected:
  void SetUp() override {
    folder_ = Stack().Root() / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder_);
    fs::create_directories(LauncherDataFolder());
    // Settings and a PopupList left by an earlier test must not carry over into this one.
    fs::remove(LauncherDataFolder() / "lander.ini");
    site_ = std::make_unique<DemoSiteProcess>(folder_ / "site");
    ASSERT_TRUE(site_->Running());
  }

  void Start(const std::string& feed, const std::vector<std::string>& environment = {}) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the launcher starts and reads it.
    std::ofstream(LauncherDataFolder() / "lander.ini")
        << "[Common]\nSiteBase=" << site_->Origin() << "\nDownloadBase=" << site_->Origin()
        << "\nPopupFeedUrl=" << site_->Origin() << "/popup/" << feed << "\n";
    launcher_ = std::make_unique<LauncherProcess>(WGQB_PROGRAM, std::vector<std::string>{},
                                                  folder_ / "wgqb.log", environment);
  }

  // What the launcher wrote to standard output and error.
  std::string LauncherLog() const {
    std::ifstream in(folder_ / "wgqb.log");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::string LanderIni() const {
    std::ifstream in(LauncherDataFolder() / "lander.ini");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  wgqb::testsupport::ScreenProbe& Screen() { return Stack().Screen(); }

  std::optional<XWindowId> MappedPopup() {
    for (XWindowId window : Screen().FindWindows(kPopupTitle)) {
      if (Screen().IsMapped(window)) {
        return window;
      }
    }
    return std::nullopt;
  }

  // Where an announcement must stand: the bottom right of the work area, in device pixels. With a
  // work area of 1366 x 768 at the origin and a scale of 1, that is x = 1366 - 258 = 1108 and y =
  // 768 - 160 = 608.
  ScreenRect Corner() {
    const ScreenRect work = Screen().WorkArea();
    return {work.x + work.width - Device(258), work.y + work.height - Device(160), Device(258),
            Device(160)};
  }

  // Matches part of a log line. The line ends with the status, so a match also shows how the site
  // answered.
  bool Requested(const std::string& line) const {
    return site_->Log().find(line) != std::string::npos;
  }

  // The login window has the same title but is transient for the back window; having no owner
  // tells the back window apart.
  std::optional<XWindowId> BackWindow() {
    for (XWindowId window : Screen().FindWindows(kTitle)) {
      if (!Screen().TransientFor(window)) {
        return window;
      }
    }
    return std::nullopt;
  }

  void CloseLauncherAndExpectCode0() {
    std::optional<XWindowId> back;
    ASSERT_TRUE(WaitUntil([&] { return (back = BackWindow()).has_value(); }, 30s));
    AskWindowToClose(*back);
    EXPECT_EQ(launcher_->WaitForExit(5s), 0);
  }

  // Members are destroyed in reverse order, the launcher before the site it talks to.
  fs::path folder_;
  std::unique_ptr<DemoSiteProcess> site_;
  std::unique_ptr<LauncherProcess> launcher_;
};

TEST_F(AnnouncementE2eTest, ComesIntoTheCornerAboveWithoutFocusIsRecordedAndClosesOnItsMark) {
  Start("feed.xml");
  // The comma ends the number, so a longer one such as 1012 would not match.
  ASSERT_TRUE(
      WaitUntil([&] { return LanderIni().find("PopupList=101,") != std::string::npos; }, 40s))
      << "announcement 101 was not recorded";
  EXPECT_TRUE(Requested("GET /popup/101.html 200"));
  std::optional<XWindowId> popup;
  // The assignment runs on each poll, and the geometry is read only once a mapped window was
  // found. The position is polled too, as the window manager may place the window after mapping
  // it.
  ASSERT_TRUE(WaitUntil(
      [&] { return (popup = MappedPopup()) && Screen().Geometry(*popup) == Corner(); }, 5s))
      << "no announcement in the work area's corner";
  EXPECT_TRUE(Screen().HasState(*popup, "_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_TRUE(Screen().HasState(*popup, "_NET_WM_STATE_ABOVE"));
  EXPECT_FALSE(Screen().TransientFor(*popup));
  EXPECT_NE(Screen().ActiveWindow(), popup);

  const ScreenRect at = Screen().Geometry(*popup);
  // The mark is 258 - 243 = 15 logical pixels from the right edge and 15 from the top.
  input::Click(at.x + Device(243), at.y + Device(15));
  EXPECT_TRUE(WaitUntil([&] { return !Screen().IsMapped(*popup); }, 5s));
  CloseLauncherAndExpectCode0();
}

// Window managers pull a window shown outside the screen back onto it: the
// window must not be shown at all while its page loads.
TEST_F(AnnouncementE2eTest, NothingOfItIsSeenWhileItsPageLoadsThenItStandsInTheCorner) {
  Start("slowpage.xml");
  ASSERT_TRUE(WaitUntil([&] { return Requested("GET /popup/slowpage.xml 200"); }, 40s));
  // The page takes 6 s to come.
  const auto loading = std::chrono::steady_clock::now() + 4s;
  // Four seconds end well before the page can arrive, so a popup seen in this loop was shown too
  // early.
  while (std::chrono::steady_clock::now() < loading) {
    ASSERT_FALSE(MappedPopup()) << "shown while its page loads";
    std::this_thread::sleep_for(100ms);
  }
  std::optional<XWindowId> popup;
  ASSERT_TRUE(WaitUntil(
      [&] { return (popup = MappedPopup()) && Screen().Geometry(*popup) == Corner(); }, 20s))
      << "no announcement in the work area's corner";
  EXPECT_NE(LanderIni().find("PopupList=130,"), std::string::npos);
  CloseLauncherAndExpectCode0();
}

TEST_F(AnnouncementE2eTest, AnnouncementWhosePageFailsNeverShowsAndStaysUnrecorded) {
  Start("failing.xml", {"WGQB_DEBUG=popup"});
  ASSERT_TRUE(WaitUntil([&] { return Requested("GET /popup/missing.html 404"); }, 40s));
  // Nothing marks the moment when a popup fails to appear, so the launcher gets a fixed time to
  // react to the 404.
  std::this_thread::sleep_for(2s);
  EXPECT_FALSE(MappedPopup());
  EXPECT_EQ(LanderIni().find("110,"), std::string::npos);
  CloseLauncherAndExpectCode0();
  // Read after the launcher has exited, when its output is complete.
  const std::string log = LauncherLog();
  EXPECT_NE(log.find(" popup: announcement 110: page " + site_->Origin() +
                     "/popup/missing.html failed with 404: closed, not recorded"),
            std::string::npos)
      << log;
}

// A player in a full-screen game is not interrupted: the announcement waits,
// unrecorded, for a later fetch.
TEST_F(AnnouncementE2eTest, AFullScreenWindowInFrontKeepsItBackUnrecorded) {
  Start("feed.xml");
  ASSERT_TRUE(WaitUntil([&] { return Screen().FindWindow(kTitle).has_value(); }, 30s));
  // Declared before the window that uses it, so the connection outlives that window.
  const TestDisplay display(Stack().DisplayName());
  const TestWindow game(display.Get(), {{0, 0, 400, 300}, {"_NET_WM_STATE_FULLSCREEN"}, false});
  // Repeated on every poll, because the launcher's own windows may come to the front while it
  // starts.
  const auto keepInFront = [&] {
    input::Xdotool({"windowactivate", std::to_string(game.Id())});
    game.Focus();
  };
  ASSERT_TRUE(WaitUntil(
      [&] {
        keepInFront();
        return Requested("GET /popup/feed.xml 200");
      },
      40s));
  const auto after = std::chrono::steady_clock::now() + 3s;
  while (std::chrono::steady_clock::now() < after) {
    keepInFront();
    EXPECT_FALSE(MappedPopup());
    std::this_thread::sleep_for(200ms);
  }
  // Start writes PopupFeedUrl but no PopupList, so finding the name at all would mean that
  // something was recorded.
  EXPECT_EQ(LanderIni().find("PopupList"), std::string::npos);
  CloseLauncherAndExpectCode0();
}

TEST_F(AnnouncementE2eTest, ClosingWhileTheFeedIsStillComingEndsAtOnceWithCode0) {
  Start("slow.xml");
  ASSERT_TRUE(WaitUntil([&] { return Screen().FindWindow(kTitle).has_value(); }, 30s));
  // The first fetch starts 5 s after the launcher shows; the feed takes 20 s to come.
  std::this_thread::sleep_for(7s);
  // The fetch is about 2 s into its 20 s here. A launcher that waited for the feed would need some
  // 18 s more and miss the 5 s limit for its exit.
  CloseLauncherAndExpectCode0();
}

}  // namespace
