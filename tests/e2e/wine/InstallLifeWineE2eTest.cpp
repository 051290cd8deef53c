#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/ShellQuote.h"
#include "tests/e2e/windows/DemoSiteProcess.h"
#include "tests/e2e/wine/PrefixSnapshot.h"
#include "tests/e2e/wine/WineLauncherSession.h"
#include "tests/support/DisplayStack.h"
#include "tests/support/DisplayStackInput.h"
#include "windows/InstallerSignature.h"

// The whole life of wgqb.exe on a Windows machine, under Wine: installed by Setup_XLWG.exe,
// started from the start menu, updated by the update checker to a newer build that the site
// offers, and uninstalled, leaving the machine as it was.
namespace {

namespace fs = std::filesystem;
namespace input = wgqb::testsupport::input;
using namespace std::chrono_literals;
using wgqb::testsupport::DisplayStackTest;
using wgqb::testsupport::Rgb;
using wgqb::testsupport::ScreenRect;
using wgqb::testsupport::WaitUntil;
using wgqb::testsupport::XWindowId;

const std::string kTitle = "星樂霧港奇兵錄";
const std::string kOlderVersion = "1.0.0.0";
const std::string kNewerVersion = "1.0.0.5";
const std::string kDataFolder = WineLauncherSession::kDataFolder;
const std::string kProgram = kDataFolder + "\\wgqb.exe";
const std::string kGroup =
    "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\星樂遊戲中心\\" + kTitle;
const std::string kUninstallKey =
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + kTitle;

std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  std::array<char, 4096> buffer{};
  while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) {
    output += buffer.data();
  }
  return output;
}

// The ASCII text of an ini file the installer wrote in UTF-16LE.
std::string AsciiOfUtf16(const std::string& bytes) {
  std::string text;
  for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
    text += bytes[at + 1] == 0 ? bytes[at] : '?';
  }
  return text;
}

// What Wine itself writes in a prefix that runs a program with a web browser control: the
// internet cache and cookie store of its web components (which a Windows machine has before
// any program uses them), their proxy setting, and the device classes Wine records as it
// starts. None of it is the launcher's.
bool IsWinesOwn(const std::string& entry) {
  static const std::array<std::string, 4> kWines = {
      "/AppData/Local/Microsoft/Windows/INetCache", "/AppData/Local/Microsoft/Windows/INetCookies",
      "HKCU\\Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Internet Settings\\",
      "HKLM\\System\\\\CurrentControlSet\\\\Control\\\\Class\\\\"};
  return std::any_of(kWines.begin(), kWines.end(), [&](const std::string& part) {
    return entry.find(part) != std::string::npos;
  });
}

std::set<std::string> WithoutWinesOwn(const std::set<std::string>& entries) {
  std::set<std::string> kept;
  std::copy_if(entries.begin(), entries.end(), std::inserter(kept, kept.end()),
               [](const std::string& entry) { return !IsWinesOwn(entry); });
  return kept;
}

class InstallLifeWineE2eTest : public DisplayStackTest {
 public:
  static void SetUpTestSuite() {
    // The launcher's windows come and go while the test looks at them: a window that has gone
    // meanwhile reads as unmapped, not as the end of the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    DisplayStackTest::SetUpTestSuite({.width = 1366, .height = 768});
    Stack().StartTray();
  }

 protected:
  void SetUp() override {
    folder_ = Stack().Root() / testing::UnitTest::GetInstance()->current_test_info()->name();
    session_ = std::make_unique<WineLauncherSession>(folder_, "");
    setup_ = WineLauncherSession::WindowsBuild() / "Setup_XLWG.exe";
    ASSERT_TRUE(fs::is_regular_file(setup_))
        << setup_ << " is missing: run scripts/build-windows.sh";
  }
  void TearDown() override { session_.reset(); }

  WinePrefix& Prefix() { return session_->Prefix(); }
  wgqb::testsupport::ScreenProbe& Screen() { return Stack().Screen(); }

  // This build packed as the newer version, signed with Authenticode as the build signs it, and
  // its update signature.
  std::string PackNewerBuild(const fs::path& setup, const std::string& secretKey) const {
    const fs::path build = WineLauncherSession::WindowsBuild();
    const std::string command =
        "sh " + ShellQuote(WGQB_WINDOWS_MAKE_SETUP) + " " + ShellQuote((build / "bin").string()) +
        " " + ShellQuote((build / "resources" / "wgqb.ico").string()) + " " + kNewerVersion + " " +
        ShellQuote(setup.string()) + " " + ShellQuote((build / "signing").string());
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return SignInstaller(setup, kNewerVersion, secretKey).value_or("");
  }

  void Install(const std::string& origin, const std::string& publicKey) {
    const WinePrefix::RunResult run = Prefix().Run(
        {setup_.string(), "/S", "/NOSTART", "/SiteBase=" + origin, "/DownloadBase=" + origin,
         "/ForumPageUrl=" + origin + "/forum", "/UpdatePublicKey=" + publicKey},
        60s);
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }

  // Target, arguments and working folder of a .lnk as the shell's ShellLink object reads them.
  std::vector<std::string> ShortcutOf(const std::string& link) {
    const fs::path reader =
        WineLauncherSession::WindowsBuild() / "bin" / "wgqb_win32_shell_link_reader.exe";
    const WinePrefix::RunResult run = Prefix().Run({reader.string(), link});
    EXPECT_EQ(run.exitCode, 0) << link << "\n" << run.output;
    std::vector<std::string> lines;
    std::istringstream text(run.output);
    for (std::string line; std::getline(text, line);) {
      lines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    }
    return lines;
  }

  std::string Upgraded() const {
    return AsciiOfUtf16(Read(session_->DataFolder() / "UpGrade.ini"));
  }

  // Whether the uninstaller's script is still in a user's temporary folder of the prefix.
  bool UninstallScriptLeft() {
    std::error_code error;
    for (fs::recursive_directory_iterator entry(Prefix().Path() / "drive_c" / "users", error), end;
         !error && entry != end; entry.increment(error)) {
      if (entry->path().filename() == "~wgqbuninstmyself.bat") {
        return true;
      }
    }
    return false;
  }

  // The processes (Wine's Unix processes) of the launcher's mapped windows.
  std::set<pid_t> LauncherProcesses() {
    std::set<pid_t> processes;
    for (const XWindowId window : session_->Windows()) {
      if (Screen().IsMapped(window)) {
        const std::string pid = Output("xdotool getwindowpid " + std::to_string(window));
        if (!pid.empty()) {
          processes.insert(std::stoi(pid));
        }
      }
    }
    return processes;
  }

  // A running launcher other than `other` that shows its artwork and the login window over it.
  pid_t WaitForLauncher(pid_t other = 0) {
    pid_t found = 0;
    const auto shown = [&] {
      for (const XWindowId window : session_->Windows()) {
        const auto owner = Screen().TransientFor(window);
        if (owner && Screen().IsMapped(window) && Screen().IsMapped(*owner) &&
            Screen().Geometry(*owner).width == 1024) {
          const std::string pid = Output("xdotool getwindowpid " + std::to_string(window));
          if (!pid.empty() && std::stoi(pid) != other) {
            found = std::stoi(pid);
            return true;
          }
        }
      }
      return false;
    };
    if (!WaitUntil(shown, 60s)) {
      SaveScreenshot("wine-no-launcher");
      ADD_FAILURE() << "no launcher shows its windows; the program's windows: "
                    << session_->Windows().size();
    }
    return found;
  }

  // A message box of the launcher's, captioned `caption`: a small window of the program.
  std::optional<XWindowId> ShownBox(const std::string& caption) {
    for (const XWindowId window : Screen().FindWindows(caption)) {
      if (Screen().IsMapped(window) && Screen().Geometry(window).width < 600) {
        return window;
      }
    }
    return std::nullopt;
  }

  // Answers the box as a player does with the keyboard: OK, which the boxes that ask have as
  // their second choice (Cancel is their default), or the only button.
  void AnswerOk(const std::string& caption, bool okIsFirstOfTwo) {
    std::optional<XWindowId> box;
    ASSERT_TRUE(WaitUntil([&] { return (box = ShownBox(caption)).has_value(); }, 60s))
        << "no box captioned " << caption;
    const XWindowId answered = *box;
    input::Xdotool({"windowactivate", "--sync", std::to_string(answered)});
    std::this_thread::sleep_for(300ms);
    if (okIsFirstOfTwo) {
      input::PressKey("shift+Tab");
    }
    input::PressKey("Return");
    ASSERT_TRUE(WaitUntil([&] { return !Screen().IsMapped(answered); }, 10s))
        << caption << " stays";
  }

  // The progress window stands alone on the screen while the installer arrives, and what it
  // shows moves on.
  void WatchTheDownload() {
    std::optional<XWindowId> progress;
    ASSERT_TRUE(WaitUntil([&] { return (progress = ShownBox(kTitle)).has_value(); }, 30s))
        << "no progress window";
    const ScreenRect area = Screen().Geometry(*progress);
    const auto pixels = [&] {
      const auto shot = Screen().Capture();
      std::vector<Rgb> inside;
      for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
          inside.push_back(shot.Pixel(x, y));
        }
      }
      return inside;
    };
    const std::vector<Rgb> first = pixels();
    SaveScreenshot("wine-update-progress");
    EXPECT_TRUE(WaitUntil([&] { return pixels() != first; }, 10s))
        << "the progress window stood still";
  }

  void SaveScreenshot(const std::string& name) {
    fs::create_directories(WGQB_SCREENSHOTS);
    Screen().Capture().SavePng((fs::path(WGQB_SCREENSHOTS) / (name + ".png")).string());
  }

  fs::path folder_;
  fs::path setup_;
  std::unique_ptr<WineLauncherSession> session_;
};

TEST_F(InstallLifeWineE2eTest, InstalledStartedFromTheStartMenuUpdatedToANewerBuildAndUninstalled) {
  const TSigningKeys keys = GenerateSigningKeys();
  const fs::path newer = folder_ / "Setup_XLWG-newer.exe";
  const std::string signature = PackNewerBuild(newer, keys.SecretKey);
  ASSERT_FALSE(signature.empty());
  // Slowed so that the download takes a few seconds to watch.
  const std::string rate = std::to_string(fs::file_size(newer) / 4);
  DemoSiteProcess site(folder_ / "site",
                       {"--offer-update", kNewerVersion, "--installer", newer.string(),
                        "--signature", signature, "--installer-rate", rate});
  ASSERT_TRUE(site.Running());
  const PrefixSnapshot before = PrefixSnapshot::Take(Prefix());

  // The administrator installs this build silently with the site's settings.
  ASSERT_NO_FATAL_FAILURE(Install(site.Origin(), keys.PublicKey));
  const fs::path data = session_->DataFolder();
  for (const char* file : {"wgqb.exe", "Skin/loginback.png", "Skin/loginback@2x.png"}) {
    EXPECT_TRUE(fs::is_regular_file(data / file)) << file;
  }
  const std::string settings = AsciiOfUtf16(Read(data / "lander.ini"));
  EXPECT_NE(settings.find("SiteBase=" + site.Origin() + "\r\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("UpdatePublicKey=" + keys.PublicKey + "\r\n"), std::string::npos)
      << settings;
  EXPECT_NE(Upgraded().find("LastTimeUpGradeVersion=" + kOlderVersion), std::string::npos);
  const std::vector<std::string> launcher = {kProgram, "", kDataFolder};
  EXPECT_EQ(ShortcutOf(kGroup + "\\" + kTitle + ".lnk"), launcher);
  EXPECT_EQ(ShortcutOf(kGroup + "\\卸載" + kTitle + ".lnk"),
            (std::vector<std::string>{kProgram, "/uninst", kDataFolder}));
  EXPECT_EQ(ShortcutOf("C:\\users\\" + std::string(getpwuid(getuid())->pw_name) + "\\Desktop\\" +
                       kTitle + ".lnk"),
            launcher);
  EXPECT_EQ(Prefix().RegistryValue(kUninstallKey, "UninstallString"),
            "\"" + kProgram + "\" /uninst");
  EXPECT_EQ(Prefix().RegistryValue(kUninstallKey, "DisplayVersion"), kOlderVersion);

  // The player starts it from the start menu, and the site offers the newer build.
  const WinePrefix::RunResult started = Prefix().Run({"start", kGroup + "\\" + kTitle + ".lnk"});
  ASSERT_EQ(started.exitCode, 0) << started.output;
  const pid_t first = WaitForLauncher();
  ASSERT_NE(first, 0);
  SaveScreenshot("wine-started-from-the-start-menu");
  ASSERT_NO_FATAL_FAILURE(AnswerOk(kTitle, false));
  ASSERT_NO_FATAL_FAILURE(WatchTheDownload());

  // The newer build's installer replaces the program once the launcher has ended, and starts it.
  const pid_t second = WaitForLauncher(first);
  ASSERT_NE(second, 0) << site.Log();
  EXPECT_EQ(Prefix().RegistryValue(kUninstallKey, "DisplayVersion"), kNewerVersion);
  EXPECT_NE(Upgraded().find("LastTimeUpGradeVersion=" + kNewerVersion), std::string::npos)
      << Upgraded();
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::string log = site.Log();
        const auto download = log.find("GET /tolu9/tolu9wgqb/oversea/Setup_XLWG.exe 200");
        return download != std::string::npos &&
               log.find("GET /wg/launcher/", download) != std::string::npos;
      },
      30s))
      << "the newer build asks for the login page again\n"
      << site.Log();
  EXPECT_EQ(LauncherProcesses(), std::set<pid_t>{second});
  EXPECT_EQ(AsciiOfUtf16(Read(data / "lander.ini")), settings) << "the settings are kept";
  for (const auto& entry : fs::recursive_directory_iterator(data)) {
    EXPECT_NE(entry.path().extension(), ".new") << "a staged file stays: " << entry.path();
  }
  SaveScreenshot("wine-updated");

  // Uninstalling while it runs ends it and leaves the machine as it was.
  session_->StartProgram(kProgram, {"/uninst"});
  ASSERT_NO_FATAL_FAILURE(AnswerOk("卸載提示", true));
  ASSERT_NO_FATAL_FAILURE(AnswerOk("卸載提示", true));
  ASSERT_NO_FATAL_FAILURE(AnswerOk("提示", false));
  EXPECT_EQ(session_->WaitForExit(20s), 0) << session_->Output();
  // The uninstaller's script removes the program's folder, then itself.
  EXPECT_TRUE(
      WaitUntil([&] { return !fs::exists(data.parent_path()) && !UninstallScriptLeft(); }, 30s))
      << "the program's folder or the uninstaller's script stays";
  const PrefixSnapshot after = PrefixSnapshot::Take(Prefix());
  EXPECT_EQ(Difference(WithoutWinesOwn(before.Files), WithoutWinesOwn(after.Files)), "");
  EXPECT_EQ(Difference(WithoutWinesOwn(before.Registry), WithoutWinesOwn(after.Registry)), "");
}

// An installer that is not the one the site signed is removed as it arrives and never runs: the
// player hears of a network error and the launcher goes on as it was.
TEST_F(InstallLifeWineE2eTest, ATamperedInstallerIsNeverRun) {
  const TSigningKeys keys = GenerateSigningKeys();
  const fs::path newer = folder_ / "Setup_XLWG-newer.exe";
  const std::string signature = PackNewerBuild(newer, keys.SecretKey);
  ASSERT_FALSE(signature.empty());
  std::fstream tampered(newer, std::ios::in | std::ios::out | std::ios::binary);
  tampered.seekg(static_cast<std::streamoff>(fs::file_size(newer) / 2));
  const char byte = static_cast<char>(tampered.get());
  tampered.seekp(static_cast<std::streamoff>(fs::file_size(newer) / 2));
  tampered.put(static_cast<char>(byte ^ 0x20));
  tampered.close();
  DemoSiteProcess site(folder_ / "site", {"--offer-update", kNewerVersion, "--installer",
                                          newer.string(), "--signature", signature});
  ASSERT_TRUE(site.Running());
  ASSERT_NO_FATAL_FAILURE(Install(site.Origin(), keys.PublicKey));

  session_->StartProgram(kProgram, {});
  const pid_t launcher = WaitForLauncher();
  ASSERT_NE(launcher, 0);
  ASSERT_NO_FATAL_FAILURE(AnswerOk(kTitle, false));
  std::optional<XWindowId> progress;
  ASSERT_TRUE(WaitUntil([&] { return (progress = ShownBox(kTitle)).has_value(); }, 30s));
  ASSERT_TRUE(WaitUntil([&] { return !Screen().IsMapped(*progress); }, 30s));
  ASSERT_NO_FATAL_FAILURE(AnswerOk(kTitle, false)) << "no network error";
  EXPECT_EQ(WaitForLauncher(), launcher) << "the launcher comes back";
  EXPECT_NE(site.Log().find("GET /tolu9/tolu9wgqb/oversea/Setup_XLWG.exe 200"), std::string::npos);
  EXPECT_FALSE(fs::exists(session_->DataFolder() / "Setup_tolu9rvk.exe"));
  EXPECT_EQ(Prefix().RegistryValue(kUninstallKey, "DisplayVersion"), kOlderVersion);
  EXPECT_NE(Upgraded().find("LastTimeUpGradeVersion=" + kOlderVersion), std::string::npos);
}

}  // namespace
