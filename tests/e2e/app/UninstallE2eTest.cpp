/*
 * Installs the launcher into an emptied home folder, runs it with /uninst, answers its boxes by
 * key and compares the files left on disk with the expected ones. SetUp works out the folders that
 * the install helpers and the tests share. One test declines first and then removes a full
 * installation; the other runs a copy from a folder that also holds a foreign file. The program's
 * own file goes only after the uninstaller has ended, so the tests poll for its removal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/app/LauncherProcess.h"
#include "tests/e2e/app/MessageBoxKeys.h"
#include "tests/support/DisplayStack.h"
#include "tests/unit/uninstall/RunningCopy.h"

// The uninstaller as a player meets it: the built launcher, installed in a
// home of the test's own with its shortcuts, menu entries and settings, run
// with /uninst and answered with the keyboard.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using wgqb::testsupport::DisplayStackTest;
using wgqb::testsupport::WaitUntil;

const std::string kTitle = "星樂霧港奇兵錄";

// The variable must be set, since a path cannot be built from the null pointer getenv returns
// otherwise.
fs::path Env(const char* name) {
  return std::getenv(name);
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// The program path is quoted because it may contain spaces. The arguments follow outside the
// quotes and bring their own leading space, so " /uninst" gives Exec="<program>" /uninst.
std::string DesktopEntry(const fs::path& program, const std::string& arguments = "") {
  return "[Desktop Entry]\nType=Application\nName=" + kTitle + "\nExec=\"" + program.string() +
         "\"" + arguments + "\n";
}

class UninstallE2eTest : public DisplayStackTest {
 protected:
  void SetUp() override {
    home_ = Env("HOME");
    dataFolder_ = LauncherDataFolder();
    menu_ = Env("XDG_DATA_HOME") / "applications";
    autostart_ = Env("XDG_CONFIG_HOME") / "autostart";
    // HOME is deleted with all its contents, so it must already point to a folder made for the
    // test.
    fs::remove_all(home_);
    fs::create_directories(home_);
  }

  // The launcher's program, module and artwork in `folder`.
  static fs::path InstallProgram(const fs::path& folder) {
    return CopyLauncherTo(WGQB_PROGRAM, folder);
  }

  // What an installation leaves around the program.
  void InstallEntries(const fs::path& program) {
    Write(home_ / "Desktop" / (kTitle + ".desktop"), DesktopEntry(program));
    Write(menu_ / (kTitle + ".desktop"), DesktopEntry(program));
    Write(menu_ / "星樂遊戲中心" / kTitle / (kTitle + ".desktop"), DesktopEntry(program));
    Write(menu_ / "星樂遊戲中心" / kTitle / "卸載星樂霧港奇兵錄.desktop",
          DesktopEntry(program, " /uninst"));
    // An entry of another game in the same menu folder: it has to survive, and with it the folder
    // that holds it.
    Write(menu_ / "星樂遊戲中心" / "其他遊戲" / "other.desktop", DesktopEntry("/bin/true"));
    Write(autostart_ / (kTitle + ".desktop"), DesktopEntry(program, " /autorun"));
    Write(dataFolder_ / "lander.ini", "[Common]\nSiteBase=http://127.0.0.1:9\n");
  }

  // Every path below the home folder.
  std::vector<std::string> Everything() const {
    std::vector<std::string> paths;
    // Folders are listed as well as files, so an empty folder left behind shows up in a
    // comparison. Sorting is needed because directory iteration has no fixed order.
    for (const auto& entry : fs::recursive_directory_iterator(home_)) {
      paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  static void Answer(const std::string& caption, const std::string& key) {
    AnswerBox(Stack().Screen(), caption, key);
  }

  fs::path home_;
  fs::path dataFolder_;
  fs::path menu_;
  fs::path autostart_;
};

TEST_F(UninstallE2eTest, AnsweredAsAPlayerWouldItRemovesTheLauncherAndNothingElse) {
  const fs::path program = InstallProgram(dataFolder_);
  InstallEntries(program);
  Write(home_ / "Documents" / "mine.txt", "the player's");
  fs::create_directories(home_ / "elsewhere");
  // This copy has the launcher's file name but lies outside the data folder. Its process is
  // expected to be killed while its file stays, as the list of remaining paths below shows.
  RunningCopy otherCopy(CopySleeper(home_ / "elsewhere", "wgqb"));
  RunningCopy animate(CopySleeper(dataFolder_, "wgqbAnimate"));
  RunningCopy iconTips(CopySleeper(dataFolder_, "wgqbIconTips"));
  const auto before = Everything();

  {
    SCOPED_TRACE("declined");
    LauncherProcess uninstaller(program, {"/uninst"}, Stack().Root() / "uninstall-1.log");
    Answer("卸載提示", "Escape");
    EXPECT_EQ(uninstaller.WaitForExit(10s), 0);
    // Declining must leave the tree exactly as it was, which also makes it a valid starting point
    // for the second run.
    EXPECT_EQ(Everything(), before);
  }

  LauncherProcess uninstaller(program, {"/uninst"}, Stack().Root() / "uninstall-2.log");
  // Two boxes with the same caption come one after the other here; in the test below a single one
  // is answered before the closing box.
  Answer("卸載提示", "alt+o");
  Answer("卸載提示", "alt+o");
  // Waits for the closing box without answering it, so that the killed processes and the still
  // existing program can be checked while the uninstaller is held open.
  const auto done = [&] { return Stack().Screen().FindWindow("提示").has_value(); };
  ASSERT_TRUE(WaitUntil(done, 30s)) << "no box captioned 提示";
  EXPECT_TRUE(otherCopy.KilledSoon());
  EXPECT_TRUE(animate.KilledSoon());
  EXPECT_TRUE(iconTips.KilledSoon());
  EXPECT_TRUE(fs::exists(program)) << "the program stays until the uninstaller has ended";
  Answer("提示", "Return");
  EXPECT_EQ(uninstaller.WaitForExit(10s), 0);

  // The parent is checked because the folder above the data folder has to go too.
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(dataFolder_.parent_path()); }, 20s));
  // Folders that the launcher shares with others stay even when emptied, such as Desktop and
  // autostart, while the launcher's own submenu is gone. The spelled-out .config and .local paths
  // hold only if the XDG variables point there.
  const std::vector<std::string> left = {
      (home_ / ".config").string(),
      (home_ / ".config" / "autostart").string(),
      (home_ / ".local").string(),
      (home_ / ".local" / "share").string(),
      (home_ / ".local" / "share" / "applications").string(),
      (menu_ / "星樂遊戲中心").string(),
      (menu_ / "星樂遊戲中心" / "其他遊戲").string(),
      (menu_ / "星樂遊戲中心" / "其他遊戲" / "other.desktop").string(),
      (home_ / "Desktop").string(),
      (home_ / "Documents").string(),
      (home_ / "Documents" / "mine.txt").string(),
      (home_ / "elsewhere").string(),
      (home_ / "elsewhere" / "wgqb").string(),
  };
  std::vector<std::string> expected = left;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Everything(), expected);
}

TEST_F(UninstallE2eTest, RunFromAFolderThatHoldsAFileOfTheUsersItKeepsFileAndFolder) {
  // The spaces in the folder name also put the removal's handling of such paths to the test.
  const fs::path folder = home_ / "games and things";
  const fs::path program = InstallProgram(folder);
  Write(folder / "notes.txt", "the player's");

  LauncherProcess uninstaller(program, {"/uninst"}, Stack().Root() / "uninstall-3.log");
  Answer("卸載提示", "alt+o");
  Answer("提示", "Return");
  EXPECT_EQ(uninstaller.WaitForExit(10s), 0);

  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(program); }, 20s));
  // The program's disappearance does not prove that the removal is over. The pause lets later
  // deletions happen, so that both a leftover and a wrongly deleted notes.txt would show in the
  // comparison below.
  std::this_thread::sleep_for(1500ms);
  EXPECT_FALSE(fs::exists(folder / "wgqb-webengine.so"));
  EXPECT_FALSE(fs::exists(folder / "Skin"));
  std::vector<std::string> inFolder;
  for (const auto& entry : fs::directory_iterator(folder)) {
    inFolder.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(inFolder, std::vector<std::string>{"notes.txt"});
}

}  // namespace
