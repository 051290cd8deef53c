#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/app/LauncherProcess.h"
#include "tests/e2e/windows/DemoSiteProcess.h"
#include "tests/support/DisplayStack.h"
#include "tests/support/DisplayStackInput.h"
#include "windows/InstallerSignature.h"

// The update's progress window as a player meets it: the built launcher on the display stack,
// the demo site offering an update whose installer arrives slowly, and the player cancelling.
namespace {

namespace fs = std::filesystem;
namespace input = wgqb::testsupport::input;
using namespace std::chrono_literals;
using wgqb::testsupport::DisplayStackTest;
using wgqb::testsupport::Rgb;
using wgqb::testsupport::ScreenRect;
using wgqb::testsupport::Screenshot;
using wgqb::testsupport::WaitUntil;
using wgqb::testsupport::XWindowId;

constexpr char kTitle[] = "星樂霧港奇兵錄";
// 512 KiB at 32 KiB a second: sixteen seconds to watch and cancel in.
constexpr std::size_t kInstallerPadding = 512 * 1024;
// Bytes a second, kept as text because it is passed on as a command-line argument.
constexpr char kInstallerRate[] = "32768";
// Places on the progress window (client coordinates): the bar's middle line and the cancel
// button; on the login window, its close button.
constexpr int kBarLeft = 24;
constexpr int kBarRight = 356;
constexpr int kBarMiddle = 63;
constexpr int kCancelX = 314;
constexpr int kCancelY = 119;
constexpr int kLoginCloseX = 895;
constexpr int kLoginCloseY = 152;

// The bar's gold, not the track's slate.
bool IsBarColour(Rgb c) {
  // All three channels must fit: (220, 180, 60) counts, while a light grey (230, 230, 230) fails
  // on green and blue.
  return c.red > 200 && c.green > 150 && c.green < 210 && c.blue < 110;
}

class UpdateProgressE2eTest : public DisplayStackTest {
 protected:
  void SetUp() override {
    folder_ = Stack().Root() / "update-progress";
    program_ = CopyLauncherTo(WGQB_PROGRAM, folder_ / "program");
  }

  // The demo installer, made larger by a comment, and its signature by a new key.
  std::vector<std::string> SlowSignedUpdate() {
    const fs::path installer = folder_ / "Setup_XLWG";
    std::ifstream demo(fs::path(WGQB_PROGRAM).parent_path() / "demosite" / "Setup_XLWG.exe");
    std::ofstream(installer) << demo.rdbuf() << "#" << std::string(kInstallerPadding, 'x') << "\n";
    const TSigningKeys keys = GenerateSigningKeys();
    publicKey_ = keys.PublicKey;
    return {"--offer-update",   "1.0.0.5",
            "--installer",      installer.string(),
            "--signature",      SignInstaller(installer, "1.0.0.5", keys.SecretKey).value(),
            "--installer-rate", kInstallerRate};
  }

  void Configure(const std::string& origin) {
    fs::create_directories(LauncherDataFolder());
    // A leftover version record would defeat the test's final check that cancelling records none.
    fs::remove(LauncherDataFolder() / "UpGrade.ini");
    std::ofstream(LauncherDataFolder() / "lander.ini")
        << "[Common]\nSiteBase=" << origin << "\nDownloadBase=" << origin
        << "\nForumPageUrl=" << origin
        << "/forum/forumdisplay.php?fid=96\nUpdatePublicKey=" << publicKey_ << "\n";
  }

  wgqb::testsupport::ScreenProbe& Screen() { return Stack().Screen(); }

  // The login window over the back window, both on screen.
  std::optional<XWindowId> ShownLoginWindow() {
    for (XWindowId window : Screen().FindWindows(kTitle)) {
      // Having an owner is what tells this window from the progress window, which shares the
      // title.
      auto owner = Screen().TransientFor(window);
      if (owner && Screen().IsMapped(window) && Screen().IsMapped(*owner)) {
        return window;
      }
    }
    return std::nullopt;
  }

  // A small window of the launcher that no other window owns.
  std::optional<XWindowId> ShownProgressWindow() {
    for (XWindowId window : Screen().FindWindows(kTitle)) {
      if (Screen().IsMapped(window) && !Screen().TransientFor(window) &&
          Screen().Geometry(window).width < 600) {
        // The width limit rules out larger unowned windows with the same title.
        return window;
      }
    }
    return std::nullopt;
  }

  // The title is not compared, so any mapped dialog counts, including an unexpected error box.
  std::optional<XWindowId> ShownDialog() {
    auto dialogs = Screen().MappedWindowsOfType("_NET_WM_WINDOW_TYPE_DIALOG");
    return dialogs.empty() ? std::nullopt : std::optional(dialogs.front());
  }

  // A failed ASSERT returns from this helper only, so the caller wraps it in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  void ConfirmTheUpdateBox() {
    std::optional<XWindowId> box;
    ASSERT_TRUE(WaitUntil([&] { return (box = ShownDialog()).has_value(); }, 30s))
        << "no update box";
    // --sync waits until the box is active; otherwise Return could go to another window.
    input::Xdotool({"windowactivate", "--sync", std::to_string(*box)});
    input::PressKey("Return");
  }

  // Counts gold pixels on one row, from 0 to 332. Screenshots use screen coordinates, so a window
  // at x = 100 is read from column 124 to 455.
  int BarPixels(const Screenshot& shot, const ScreenRect& window) {
    int count = 0;
    for (int x = kBarLeft; x < kBarRight; ++x) {
      count += IsBarColour(shot.Pixel(window.x + x, window.y + kBarMiddle));
    }
    return count;
  }

  std::vector<fs::path> PartialFiles() const {
    std::vector<fs::path> partial;
    for (const auto& entry : fs::directory_iterator(program_.parent_path())) {
      // rfind with position 0 is a prefix test, so whatever follows ".part" is accepted.
      if (entry.path().filename().string().rfind("Setup_tolu9rvk.part", 0) == 0) {
        partial.push_back(entry.path());
      }
    }
    return partial;
  }

  // The demo installer as it is, and its signature as the installer of `signedAs`.
  std::string SignedDemoInstaller(const std::string& signedAs) {
    const fs::path installer = fs::path(WGQB_PROGRAM).parent_path() / "demosite" / "Setup_XLWG.exe";
    const TSigningKeys keys = GenerateSigningKeys();
    publicKey_ = keys.PublicKey;
    return SignInstaller(installer, signedAs, keys.SecretKey).value();
  }

  // Waits for the box that follows the update box, and closes it.
  void AnswerTheNextBox(std::chrono::seconds timeout) {
    ASSERT_TRUE(WaitUntil([&] { return !ShownDialog().has_value(); }, 10s)) << "the box stays";
    std::optional<XWindowId> box;
    ASSERT_TRUE(WaitUntil([&] { return (box = ShownDialog()).has_value(); }, timeout))
        << "no second box";
    input::Xdotool({"windowactivate", "--sync", std::to_string(*box)});
    input::PressKey("Return");
  }

  // Nothing of the download is left beside the program.
  std::vector<std::string> DownloadsLeft() const {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(program_.parent_path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("Setup_tolu9rvk") || name == "demo-installer-ran") {
        left.push_back(name);
      }
    }
    return left;
  }

  static std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  fs::path folder_;
  fs::path program_;
  // Empty until SlowSignedUpdate runs; Configure writes it to lander.ini.
  std::string publicKey_;
};

TEST_F(UpdateProgressE2eTest, TheDownloadShowsItsProgressAndCancellingBringsTheLauncherBack) {
  // SlowSignedUpdate runs as this argument is evaluated, which sets publicKey_ before Configure
  // reads it.
  DemoSiteProcess site(folder_ / "site", SlowSignedUpdate());
  ASSERT_TRUE(site.Running());
  Configure(site.Origin());
  LauncherProcess launcher(program_, {}, folder_ / "wgqb.log");
  ASSERT_TRUE(WaitUntil([&] { return ShownLoginWindow().has_value(); }, 30s));
  ASSERT_NO_FATAL_FAILURE(ConfirmTheUpdateBox());

  std::optional<XWindowId> progress;
  ASSERT_TRUE(WaitUntil([&] { return (progress = ShownProgressWindow()).has_value(); }, 10s))
      << "no progress window";
  // Read once and reused for the pixel counts and the cancel click, so the window must stay where
  // it is.
  const ScreenRect window = Screen().Geometry(*progress);
  const ScreenRect screen = Screen().ScreenSize();
  // On a screen 1280 wide the window's middle may lie from 600 to 680.
  EXPECT_NEAR(window.x + window.width / 2, screen.width / 2, 40) << "centred";
  EXPECT_NEAR(window.y + window.height / 2, screen.height / 2, 40) << "centred";
  EXPECT_TRUE(Screen().HasState(*progress, "_NET_WM_STATE_ABOVE"));
  EXPECT_FALSE(ShownLoginWindow()) << "the launcher windows are hidden meanwhile";

  int before = 0;
  ASSERT_TRUE(WaitUntil([&] { return (before = BarPixels(Screen().Capture(), window)) > 0; }, 10s))
      << "the bar never filled";
  // At 32768 bytes a second this is 49152 bytes, about 9% of the padding, or some 30 columns if
  // the bar fills in proportion.
  std::this_thread::sleep_for(1500ms);
  const Screenshot later = Screen().Capture();
  fs::create_directories(WGQB_SCREENSHOTS);
  later.SavePng((fs::path(WGQB_SCREENSHOTS) / "update-progress.png").string());
  EXPECT_GT(BarPixels(later, window), before) << "the bar moves on";
  EXPECT_EQ(PartialFiles().size(), 1u) << "the download goes to a partial file beside the program";

  input::Click(window.x + kCancelX, window.y + kCancelY);

  EXPECT_TRUE(WaitUntil([&] { return PartialFiles().empty(); }, 5s)) << "the partial file stays";
  std::optional<XWindowId> login;
  EXPECT_TRUE(WaitUntil([&] { return (login = ShownLoginWindow()).has_value(); }, 5s))
      << "the launcher is not back";
  EXPECT_FALSE(ShownProgressWindow());
  // Passing means the wait runs out: a dialog at any poll within the two seconds fails the check.
  EXPECT_FALSE(WaitUntil([&] { return ShownDialog().has_value(); }, 2s)) << "a box showed";
  EXPECT_FALSE(fs::exists(program_.parent_path() / "Setup_tolu9rvk"));
  EXPECT_FALSE(fs::exists(program_.parent_path() / "demo-installer-ran"));
  EXPECT_FALSE(fs::exists(LauncherDataFolder() / "UpGrade.ini")) << "a version was recorded";
  // The checks above let the test go on after a failure, so this one must stop it before login is
  // dereferenced.
  ASSERT_TRUE(login && launcher.Running());

  // The launcher still answers the player: its close button ends it.
  const ScreenRect loginRect = Screen().Geometry(*login);
  input::Click(loginRect.x + kLoginCloseX, loginRect.y + kLoginCloseY);
  EXPECT_EQ(launcher.WaitForExit(10s), 0);
}

// Anyone who answers the version file offers a genuine installer, signed as
// 1.0.0.5, as version 1.0.0.9: it is downloaded, refused like a forged one,
// and the record stays as it was, so the real next version is still offered.
TEST_F(UpdateProgressE2eTest, AnUpdateOfferedUnderAnotherVersionThanItWasSignedAsIsRefused) {
  const std::string signature = SignedDemoInstaller("1.0.0.5");
  DemoSiteProcess site(folder_ / "site", {"--offer-update", "1.0.0.9", "--signature", signature});
  ASSERT_TRUE(site.Running());
  Configure(site.Origin());
  const std::string record = "[Common]\nLastTimeUpGradeVersion=1.0.0.1\n";
  std::ofstream(LauncherDataFolder() / "UpGrade.ini") << record;
  LauncherProcess launcher(program_, {}, folder_ / "wgqb.log", {"WGQB_DEBUG=update"});
  ASSERT_TRUE(WaitUntil([&] { return ShownLoginWindow().has_value(); }, 30s));
  ASSERT_NO_FATAL_FAILURE(ConfirmTheUpdateBox());

  ASSERT_NO_FATAL_FAILURE(AnswerTheNextBox(30s));

  EXPECT_TRUE(WaitUntil([&] { return ShownLoginWindow().has_value(); }, 10s))
      << "the launcher is not back";
  EXPECT_NE(Read(folder_ / "wgqb.log").find("is not signed as that version"), std::string::npos)
      << Read(folder_ / "wgqb.log");
  EXPECT_NE(site.Log().find("GET /tolu9/tolu9wgqb/oversea/Setup_XLWG.exe 200"), std::string::npos);
  EXPECT_EQ(Read(LauncherDataFolder() / "UpGrade.ini"), record);
  EXPECT_EQ(DownloadsLeft(), std::vector<std::string>{});
  EXPECT_TRUE(launcher.Running());
}

// A server that sends the installer without end fills no disk: the transfer
// stops at the cap, the player hears of a network error, nothing is left
// beside the program and nothing is recorded.
TEST_F(UpdateProgressE2eTest, AnEndlessInstallerDownloadStopsAtTheCapWithNothingLeft) {
  const std::string signature = SignedDemoInstaller("1.0.0.5");
  DemoSiteProcess site(folder_ / "site", {"--offer-update", "1.0.0.5", "--signature", signature,
                                          "--installer-body", "endless"});
  ASSERT_TRUE(site.Running());
  Configure(site.Origin());
  LauncherProcess launcher(program_, {}, folder_ / "wgqb.log", {"WGQB_DEBUG=update,http"});
  ASSERT_TRUE(WaitUntil([&] { return ShownLoginWindow().has_value(); }, 30s));
  ASSERT_NO_FATAL_FAILURE(ConfirmTheUpdateBox());

  ASSERT_NO_FATAL_FAILURE(AnswerTheNextBox(120s));

  EXPECT_NE(Read(folder_ / "wgqb.log").find("the body grew past 67108864 bytes"), std::string::npos)
      << Read(folder_ / "wgqb.log");
  EXPECT_EQ(DownloadsLeft(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(LauncherDataFolder() / "UpGrade.ini")) << "a version was recorded";
  EXPECT_TRUE(WaitUntil([&] { return ShownLoginWindow().has_value(); }, 10s))
      << "the launcher is not back";
  EXPECT_TRUE(launcher.Running());
}

}  // namespace
