#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/app/CloseRequest.h"
#include "tests/e2e/app/HeldHttpServer.h"
#include "tests/e2e/app/LauncherProcess.h"
#include "tests/support/DisplayStack.h"
#include "tests/support/DisplayStackInput.h"
#include "windows/InstallerSignature.h"

// Closing the launcher while its update checker is inside a transfer: the
// process must end at once and with code 0, however far the transfer got.
namespace {

namespace fs = std::filesystem;
namespace input = wgqb::testsupport::input;
using namespace std::chrono_literals;
using wgqb::testsupport::DisplayStackTest;
using wgqb::testsupport::ScreenRect;
using wgqb::testsupport::WaitUntil;
using wgqb::testsupport::XWindowId;

constexpr char kTitle[] = "星樂霧港奇兵錄";
constexpr char kVersionPath[] = "/app.ini";
constexpr char kInstallerPath[] = "/Setup";
constexpr int kTries = 20;
constexpr auto kExitTime = 1s;
// The login window's close button, in window coordinates.
constexpr int kCloseX = 895;
constexpr int kCloseY = 152;

std::string VersionFileOffering(const std::string& version) {
  return "[version]\ncurrentversion=" + version + "\nupgraderange=\nsignature=AAAA\n";
}

class ExitE2eTest : public DisplayStackTest {
 protected:
  void SetUp() override {
    program_ = CopyOfLauncher();
    server_.Answer("/wg/launcher/&version=1000",
                   HttpResponse(200, "<html><body>servers</body></html>"));
    Configure(server_.Url(kVersionPath));
  }

  void Configure(const std::string& versionUrl) {
    const fs::path data = LauncherDataFolder();
    fs::create_directories(data);
    std::ofstream(data / "lander.ini")
        << "[Common]\nSiteBase=" << server_.Url("") << "\nDownloadBase=" << server_.Url("")
        << "\nVersionCheck=" << versionUrl << "\nVersionDownLoad=" << server_.Url(kInstallerPath)
        << "\nUpdatePublicKey=" << GenerateSigningKeys().PublicKey << "\n";
  }

  // Clicks the login window's close button once it is on screen.
  void CloseFromTheLoginWindow() {
    std::optional<std::pair<XWindowId, XWindowId>> windows;
    ASSERT_TRUE(WaitUntil([&] { return (windows = ShownLauncherWindows()).has_value(); }, 30s));
    const ScreenRect login = Stack().Screen().Geometry(windows->second);
    input::Click(login.x + kCloseX, login.y + kCloseY);
  }

  // The program with its artwork and web engine in a folder of its own: the
  // installer download goes beside it.
  fs::path CopyOfLauncher() const {
    return CopyLauncherTo(WGQB_PROGRAM, Stack().Root() / "exit-program");
  }

  std::unique_ptr<LauncherProcess> Start(int attempt) {
    return std::make_unique<LauncherProcess>(
        program_, std::vector<std::string>{},
        Stack().Root() / ("exit-" + std::to_string(attempt) + ".log"));
  }

  // The back window (the main window) and the login window it owns, shown or not.
  std::optional<std::pair<XWindowId, XWindowId>> LauncherWindows() {
    for (XWindowId window : Stack().Screen().FindWindows(kTitle)) {
      if (auto owner = Stack().Screen().TransientFor(window)) {
        return std::make_pair(*owner, window);
      }
    }
    return std::nullopt;
  }

  std::optional<std::pair<XWindowId, XWindowId>> ShownLauncherWindows() {
    auto windows = LauncherWindows();
    return windows && Stack().Screen().IsMapped(windows->second) ? windows : std::nullopt;
  }

  void AnswerTheUpdateBox() {
    std::optional<XWindowId> box;
    ASSERT_TRUE(WaitUntil(
        [&] {
          auto boxes = Stack().Screen().MappedWindowsOfType("_NET_WM_WINDOW_TYPE_DIALOG");
          box = boxes.empty() ? std::nullopt : std::optional(boxes.front());
          return box.has_value();
        },
        30s))
        << "no update box";
    input::Xdotool({"windowactivate", "--sync", std::to_string(*box)});
    input::PressKey("Return");
  }

  HeldHttpServer server_;
  fs::path program_;
};

TEST_F(ExitE2eTest, ClosingWhileTheVersionServerStallsEndsAtOnceWithCodeZero) {
  server_.Answer(kVersionPath, HttpResponse(200, VersionFileOffering("1.0.0.5")), 0);
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    SCOPED_TRACE("try " + std::to_string(attempt));
    const int asked = server_.Requests(kVersionPath);
    auto launcher = Start(attempt);
    ASSERT_TRUE(WaitUntil([&] { return server_.Requests(kVersionPath) > asked; }, 30s));
    ASSERT_NO_FATAL_FAILURE(CloseFromTheLoginWindow());
    EXPECT_EQ(launcher->WaitForExit(kExitTime), 0);
  }
}

// Over https the stalled server never answers the TLS handshake, so the
// worker is inside the TLS library while the process ends.
TEST_F(ExitE2eTest, ClosingDuringAStalledTlsHandshakeEndsAtOnceWithCodeZero) {
  HeldHttpServer versionServer;
  std::string versionUrl = versionServer.Url(kVersionPath);
  versionUrl.replace(0, std::string("http").size(), "https");
  Configure(versionUrl);
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    SCOPED_TRACE("try " + std::to_string(attempt));
    const int connected = versionServer.Connections();
    auto launcher = Start(attempt);
    ASSERT_TRUE(WaitUntil([&] { return versionServer.Connections() > connected; }, 30s));
    ASSERT_NO_FATAL_FAILURE(CloseFromTheLoginWindow());
    EXPECT_EQ(launcher->WaitForExit(kExitTime), 0);
  }
}

TEST_F(ExitE2eTest, ClosingWhileTheInstallerDownloadStallsHalfWayEndsAtOnceWithCodeZero) {
  server_.Answer(kVersionPath, HttpResponse(200, VersionFileOffering("1.0.0.5")));
  const std::string installer = HttpResponse(200, std::string(1 << 20, 'x'));
  const std::size_t half = installer.size() / 2;
  server_.Answer(kInstallerPath, installer, half);
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    SCOPED_TRACE("try " + std::to_string(attempt));
    const std::size_t sent = server_.BytesSent(kInstallerPath);
    auto launcher = Start(attempt);
    // The box can come before the launcher windows are on screen.
    ASSERT_TRUE(WaitUntil([&] { return ShownLauncherWindows().has_value(); }, 30s));
    ASSERT_NO_FATAL_FAILURE(AnswerTheUpdateBox());
    ASSERT_TRUE(WaitUntil([&] { return server_.BytesSent(kInstallerPath) >= sent + half; }, 30s));
    // The window manager lets go of a window it no longer shows: find them once it has.
    std::optional<std::pair<XWindowId, XWindowId>> windows;
    ASSERT_TRUE(WaitUntil(
        [&] {
          windows = LauncherWindows();
          return windows && !Stack().Screen().IsMapped(windows->second);
        },
        10s))
        << "the checker hid no launcher windows";
    // Hidden, the launcher is closed the way the session closes it.
    AskWindowToClose(windows->first);
    EXPECT_EQ(launcher->WaitForExit(kExitTime), 0);
  }
}

}  // namespace
