#include <gtest/gtest.h>

#include <signal.h>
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/ShellQuote.h"
#include "tests/e2e/app/LauncherProcess.h"
#include "tests/e2e/app/MessageBoxKeys.h"
#include "tests/e2e/windows/DemoSiteProcess.h"
#include "tests/support/DisplayStack.h"
#include "windows/InstallerSignature.h"

// The whole life of the launcher in a player's home: installed by its
// installer, started from the menu, updated by the update checker to a newer
// build that the site offers, and uninstalled.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using wgqb::testsupport::DisplayStackTest;
using wgqb::testsupport::Rgb;
using wgqb::testsupport::ScreenRect;
using wgqb::testsupport::Screenshot;
using wgqb::testsupport::WaitUntil;
using wgqb::testsupport::XWindowId;

const std::string kTitle = "星樂霧港奇兵錄";
const std::string kNewerVersion = "1.0.0.5";

std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

// The process that runs `program`, when exactly one does; 0 otherwise.
pid_t TheProcessRunning(const fs::path& program) {
  std::vector<pid_t> found;
  std::error_code error;
  for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code unreadable;
    if (name.find_first_not_of("0123456789") == std::string::npos &&
        fs::read_symlink(it->path() / "exe", unreadable) == program) {
      found.push_back(std::stoi(name));
    }
  }
  return found.size() == 1 ? found.front() : 0;
}

class InstallLifeE2eTest : public DisplayStackTest {
 protected:
  void SetUp() override {
    home_ = std::getenv("HOME");
    fs::remove_all(home_);
    // The folders a desktop session has, which stay when the launcher goes.
    fs::create_directories(home_ / "Desktop");
    fs::create_directories(fs::path(std::getenv("XDG_DATA_HOME")) / "applications");
    fs::create_directories(home_ / "Documents");
    std::ofstream(home_ / "Documents" / "mine.txt") << "the player's";
  }

  // Every file below the home folder; folders count when they are empty. Not
  // the launcher's: the graphics driver's shader cache (every GL program's) and
  // the session bus that D-Bus starts for a display without one.
  std::vector<std::string> Everything() const {
    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(home_); it != fs::end(it); ++it) {
      if (it->path() == home_ / ".cache" / "mesa_shader_cache" || it->path() == home_ / ".dbus") {
        it.disable_recursion_pending();
        continue;
      }
      if (!it->is_directory() || fs::is_empty(it->path())) {
        paths.push_back(fs::relative(it->path(), home_).string());
      }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  fs::path MenuEntry(const std::string& name) const {
    return fs::path(std::getenv("XDG_DATA_HOME")) / "applications" / "星樂遊戲中心" / kTitle /
           (name + ".desktop");
  }

  // This build packed as the newer version the demo site offers, and its signature.
  std::string PackNewerBuild(const fs::path& setup, const std::string& secretKey) const {
    const std::string command = "sh " + ShellQuote(WGQB_MAKE_SETUP) + " " +
                                ShellQuote(WGQB_BIN_DIR) + " " + ShellQuote(WGQB_ICONS_DIR) + " " +
                                kNewerVersion + " " + ShellQuote(setup.string());
    EXPECT_EQ(RunCommand(command), 0);
    return SignInstaller(setup, kNewerVersion, secretKey).value_or("");
  }

  void ExpectEntry(const fs::path& entry, const std::string& name, const std::string& exec) {
    SCOPED_TRACE(entry.string());
    EXPECT_EQ(RunCommand("desktop-file-validate " + ShellQuote(entry.string())), 0);
    const std::string text = Read(entry);
    for (const std::string& line :
         {"Name=" + name, "Exec=" + exec, std::string("Icon=wgqb"), std::string("Categories=Game;"),
          std::string("StartupWMClass=wgqb")}) {
      EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line << " in\n" << text;
    }
  }

  // Every window of the process names the class of the desktop entries and carries an icon.
  static void ExpectWindowsGroupedUnderTheEntry(pid_t pid) {
    for (const std::string& window : VisibleWindowsOf(pid)) {
      EXPECT_EQ(Output("xprop -id " + window + " WM_CLASS"),
                "WM_CLASS(STRING) = \"wgqb\", \"wgqb\"\n");
      EXPECT_EQ(Stack().Screen().IconWidth(std::stoul(window)), 256) << "the launcher's icon";
    }
  }

  // The progress window stands alone on the screen while the installer
  // arrives, and what it shows moves on.
  static void WatchTheDownload() {
    auto& screen = Stack().Screen();
    std::optional<XWindowId> progress;
    const auto shown = [&] {
      const std::vector<XWindowId> windows = screen.FindWindows(kTitle);
      const auto small = [&](XWindowId window) {
        return screen.IsMapped(window) && screen.Geometry(window).width < 600;
      };
      const auto found = std::find_if(windows.begin(), windows.end(), small);
      progress = found == windows.end() ? std::nullopt : std::optional(*found);
      return progress.has_value();
    };
    ASSERT_TRUE(WaitUntil(shown, 20s)) << "no progress window";
    const ScreenRect area = screen.Geometry(*progress);
    const auto pixels = [&] {
      const Screenshot shot = screen.Capture();
      std::vector<Rgb> inside;
      for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
          inside.push_back(shot.Pixel(x, y));
        }
      }
      return inside;
    };
    std::this_thread::sleep_for(500ms);
    const std::vector<Rgb> first = pixels();
    SaveScreenshot("update-progress");
    std::this_thread::sleep_for(1s);
    EXPECT_NE(pixels(), first) << "the progress window stood still";
  }

  static void SaveScreenshot(const std::string& name) {
    fs::create_directories(WGQB_SCREENSHOTS);
    Stack().Screen().Capture().SavePng(WGQB_SCREENSHOTS "/" + name + ".png");
  }

  fs::path home_;
};

TEST_F(InstallLifeE2eTest, InstalledStartedFromTheMenuUpdatedToANewerBuildAndUninstalled) {
  const TSigningKeys keys = GenerateSigningKeys();
  const fs::path newer = Stack().Root() / "Setup_XLWG-newer";
  const std::string signature = PackNewerBuild(newer, keys.SecretKey);
  ASSERT_FALSE(signature.empty());
  // Slowed so that the download takes a few seconds to watch.
  const std::string rate = std::to_string(fs::file_size(newer) / 4);
  DemoSiteProcess site(Stack().Root(),
                       {"--offer-update", kNewerVersion, "--installer", newer.string(),
                        "--signature", signature, "--installer-rate", rate});
  ASSERT_TRUE(site.Running());
  const auto before = Everything();

  // The player installs this build with the site's settings.
  const std::string origin = site.Origin();
  ASSERT_EQ(RunCommand("sh " + ShellQuote(WGQB_SETUP) + " --no-start SiteBase=" + origin +
                       " DownloadBase=" + origin + " ForumPageUrl=" + origin +
                       "/forum UpdatePublicKey=" + keys.PublicKey + " >" +
                       ShellQuote((Stack().Root() / "setup.log").string()) + " 2>&1"),
            0);
  const fs::path program = LauncherDataFolder() / "wgqb";
  ASSERT_TRUE(fs::is_regular_file(program));
  ASSERT_TRUE(fs::is_regular_file(LauncherDataFolder() / "wgqb-webengine.so"));
  ASSERT_TRUE(fs::is_regular_file(LauncherDataFolder() / "Skin" / "loginback.png"));
  const std::string exec = "\"" + program.string() + "\"";
  ExpectEntry(MenuEntry(kTitle), kTitle, exec);
  ExpectEntry(MenuEntry("卸載" + kTitle), "卸載" + kTitle, exec + " /uninst");
  ExpectEntry(home_ / "Desktop" / (kTitle + ".desktop"), kTitle, exec);
  for (const char* size : {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::path(std::getenv("XDG_DATA_HOME")) / "icons" / "hicolor" /
                                    size / "apps" / "wgqb.png"))
        << size;
  }

  // It starts from the menu as the desktop starts it, and the site offers the newer build.
  ASSERT_EQ(RunCommand("gio launch " + ShellQuote(MenuEntry(kTitle).string())), 0);
  pid_t first = 0;
  ASSERT_TRUE(WaitUntil([&] { return (first = TheProcessRunning(program)) != 0; }, 20s));
  ASSERT_TRUE(WaitUntil([&] { return VisibleWindowsOf(first).size() >= 2; }, 30s));
  SaveScreenshot("started-from-the-menu");
  ASSERT_NO_FATAL_FAILURE(AnswerBox(Stack().Screen(), kTitle, "Return"));
  ASSERT_NO_FATAL_FAILURE(WatchTheDownload());

  // The newer build's installer replaces the program once it has ended, and starts it.
  const auto updated = [&] {
    const pid_t now = TheProcessRunning(program);
    return now != 0 && now != first &&
           Read(MenuEntry(kTitle)).find("X-Wgqb-Version=" + kNewerVersion) != std::string::npos;
  };
  ASSERT_TRUE(WaitUntil(updated, 90s)) << Read(Stack().Root() / "setup.log");
  const pid_t second = TheProcessRunning(program);
  ASSERT_TRUE(WaitUntil([&] { return VisibleWindowsOf(second).size() >= 2; }, 30s));
  EXPECT_NE(
      Read(LauncherDataFolder() / "UpGrade.ini").find("LastTimeUpGradeVersion=" + kNewerVersion),
      std::string::npos);
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::string log = site.Log();
        const auto download = log.find("GET /tolu9/tolu9wgqb/oversea/Setup_XLWG.exe 200");
        return download != std::string::npos &&
               log.find("GET /wg/launcher/", download) != std::string::npos;
      },
      30s))
      << "the newer build shows the login page again\n"
      << site.Log();
  ExpectWindowsGroupedUnderTheEntry(second);
  SaveScreenshot("updated");

  // Uninstalling while it runs ends it and leaves the home as it was.
  LauncherProcess uninstaller(program, {"/uninst"}, Stack().Root() / "uninstall.log");
  ASSERT_NO_FATAL_FAILURE(AnswerBox(Stack().Screen(), "卸載提示", "alt+o"));
  ASSERT_NO_FATAL_FAILURE(AnswerBox(Stack().Screen(), "卸載提示", "alt+o"));
  ASSERT_NO_FATAL_FAILURE(AnswerBox(Stack().Screen(), "提示", "Return"));
  EXPECT_EQ(uninstaller.WaitForExit(10s), 0);
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(LauncherDataFolder().parent_path()); }, 20s));
  EXPECT_EQ(Everything(), before);
}

// Two installers started at once: the second waits for the first, finds the
// build installed and the launcher running, and starts no second one.
TEST_F(InstallLifeE2eTest, TwoInstallersAtOnceInstallOnceAndStartOneLauncher) {
  DemoSiteProcess site(Stack().Root(), {});
  ASSERT_TRUE(site.Running());
  const std::string command = "sh " + ShellQuote(WGQB_SETUP) + " SiteBase=" + site.Origin() +
                              " DownloadBase=" + site.Origin();
  const fs::path logs[] = {Stack().Root() / "setup-1.log", Stack().Root() / "setup-2.log"};
  LauncherProcess first("/bin/sh", {"-c", command}, logs[0]);
  LauncherProcess second("/bin/sh", {"-c", command}, logs[1]);
  EXPECT_EQ(first.WaitForExit(90s), 0) << Read(logs[0]);
  EXPECT_EQ(second.WaitForExit(90s), 0) << Read(logs[1]);

  const std::string both = Read(logs[0]) + Read(logs[1]);
  EXPECT_NE(both.find("is installed in " + LauncherDataFolder().string() + " already"),
            std::string::npos)
      << both;
  const fs::path program = LauncherDataFolder() / "wgqb";
  const pid_t launcher = TheProcessRunning(program);
  EXPECT_NE(launcher, 0) << "not exactly one launcher runs";
  std::error_code error;
  for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
    std::error_code unreadable;
    if (fs::read_symlink(it->path() / "exe", unreadable) == program) {
      kill(std::stoi(it->path().filename().string()), SIGKILL);
    }
  }
}

}  // namespace
