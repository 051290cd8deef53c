/*
 * Runs the built launcher with /uninst on the test display and compares what is left on disk with
 * what should be left. SetUp empties the home folder; a test then copies the program in, plants
 * files beside it and starts the uninstaller as a process of its own. Answer presses the keys in
 * its boxes, one box after the other. The program and its folders go only after that process has
 * ended, so the checks that follow WaitForExit poll with a timeout before they compare the
 * remaining paths.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The variable must be set: getenv gives null for a missing one, and no path can be built from
// that.
fs::path Env(const char* name) {
  return std::getenv(name);
}

// Makes missing parent folders and replaces a file that is already there. The stream is a
// temporary, so the text is written out and the file closed when the statement ends, before a
// process started next looks at it.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// A missing file reads as empty text, so comparing the result with a text that is not empty also
// proves that the file still exists.
std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The program's path is quoted because it may hold spaces. The arguments follow the closing quote,
// so callers pass them with a leading space: " /uninst" gives Exec="<program>" /uninst.
std::string DesktopEntry(const fs::path& program, const std::string& arguments = "") {
  return "[Desktop Entry]\nType=Application\nName=" + kTitle + "\nExec=\"" + program.string() +
         "\"" + arguments + "\n";
}

class UninstallE2eTest : public DisplayStackTest {
 protected:
  // The home folder starts empty, so that Everything() lists only what the test and the launcher
  // put there; the comparisons of whole listings depend on it.
  void SetUp() override {
    home_ = Env("HOME");
    dataFolder_ = LauncherDataFolder();
    menu_ = Env("XDG_DATA_HOME") / "applications";
    autostart_ = Env("XDG_CONFIG_HOME") / "autostart";
    fs::remove_all(home_);
    fs::create_directories(home_);
  }

  // The launcher's program, module and artwork in `folder`. The program has a
  // name of this test process's own: every process of the user counts as a
  // running copy, also a launcher that another test runs meanwhile.
  static fs::path InstallProgram(const fs::path& folder) {
    const fs::path copied = CopyLauncherTo(WGQB_PROGRAM, folder);
    // The rename stays within the folder, so the module and the artwork are still beside the
    // program.
    fs::rename(copied, folder / ProgramName());
    return folder / ProgramName();
  }

  // Process 4242 gives wgqb-e2e-4242. The name is the same on each call, which lets a test start a
  // second process that passes for a running copy.
  static std::string ProgramName() { return "wgqb-e2e-" + std::to_string(getpid()); }

  // What an installation leaves around the program.
  void InstallEntries(const fs::path& program) {
    Write(home_ / "Desktop" / (kTitle + ".desktop"), DesktopEntry(program));
    Write(menu_ / (kTitle + ".desktop"), DesktopEntry(program));
    Write(menu_ / "星樂遊戲中心" / kTitle / (kTitle + ".desktop"), DesktopEntry(program));
    Write(menu_ / "星樂遊戲中心" / kTitle / "卸載星樂霧港奇兵錄.desktop",
          DesktopEntry(program, " /uninst"));
    // Another program's entry in the same menu folder: it must survive, and with it the folders
    // that lead to it.
    Write(menu_ / "星樂遊戲中心" / "其他遊戲" / "other.desktop", DesktopEntry("/bin/true"));
    Write(autostart_ / (kTitle + ".desktop"), DesktopEntry(program, " /autorun"));
    Write(dataFolder_ / "lander.ini", "[Common]\nSiteBase=http://127.0.0.1:9\n");
  }

  // Every path below the home folder.
  std::vector<std::string> Everything() const {
    // Folders are listed as well as files, so an empty folder left behind shows up as a
    // difference. The iterator gives no fixed order; sorting makes two listings comparable.
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(home_)) {
      paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  // AnswerBox waits for the box and fails the test when the key does not close it, so calls in a
  // row can answer boxes that follow each other, even under one caption.
  static void Answer(const std::string& caption, const std::string& key) {
    AnswerBox(Stack().Screen(), caption, key);
  }

  // The paths SetUp takes from the environment. The list of remaining paths in the first test
  // relies on menu_ being .local/share/applications below home_.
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
  // A process with the program's name but from a folder outside the installation: it must be
  // ended, while its file stays, as the list of remaining paths shows.
  RunningCopy otherCopy(CopySleeper(home_ / "elsewhere", ProgramName()));
  RunningCopy animate(CopySleeper(dataFolder_, "wgqbAnimate"));
  RunningCopy iconTips(CopySleeper(dataFolder_, "wgqbIconTips"));
  // Taken after the sleepers are in place, since their files lie below the home folder too.
  const auto before = Everything();

  {
    SCOPED_TRACE("declined");
    LauncherProcess uninstaller(program, {"/uninst"}, Stack().Root() / "uninstall-1.log");
    // Escape declines. The program still ends with 0, and the listing must be the same as before.
    Answer("卸載提示", "Escape");
    EXPECT_EQ(uninstaller.WaitForExit(10s), 0);
    EXPECT_EQ(Everything(), before);
  }

  LauncherProcess uninstaller(program, {"/uninst"}, Stack().Root() / "uninstall-2.log");
  // Two questions come under the same caption here, and each needs its own yes.
  Answer("卸載提示", "alt+o");
  Answer("卸載提示", "alt+o");
  // The last box is awaited but not yet answered: while it is open the other processes must
  // already be gone and the program's file must still be there.
  const auto done = [&] { return Stack().Screen().FindWindow("提示").has_value(); };
  ASSERT_TRUE(WaitUntil(done, 30s)) << "no box captioned 提示";
  EXPECT_TRUE(otherCopy.KilledSoon());
  EXPECT_TRUE(animate.KilledSoon());
  EXPECT_TRUE(iconTips.KilledSoon());
  EXPECT_TRUE(fs::exists(program)) << "the program stays until the uninstaller has ended";
  Answer("提示", "Return");
  EXPECT_EQ(uninstaller.WaitForExit(10s), 0);

  // The data folder's parent goes too, once nothing else is in it. This happens after the exit,
  // hence the wait.
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(dataFolder_.parent_path()); }, 20s));
  // Folders that other programs use as well, such as autostart, applications and Desktop, stay
  // even when the launcher's entry was all they held.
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
      (home_ / "elsewhere" / ProgramName()).string(),
  };
  // Written above in reading order; Everything() returns its paths sorted.
  std::vector<std::string> expected = left;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Everything(), expected);
}

TEST_F(UninstallE2eTest, RunFromAFolderThatHoldsAFileOfTheUsersItKeepsFileAndFolder) {
  // A folder outside the data folder, with spaces in its name, which the removal has to cope with.
  const fs::path folder = home_ / "games and things";
  const fs::path program = InstallProgram(folder);
  Write(folder / "notes.txt", "the player's");

  LauncherProcess uninstaller(program, {"/uninst"}, Stack().Root() / "uninstall-3.log");
  Answer("卸載提示", "alt+o");
  Answer("提示", "Return");
  EXPECT_EQ(uninstaller.WaitForExit(10s), 0);

  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(program); }, 20s));
  // The program's file can vanish before the removal is through. The pause lets the rest happen,
  // so that a wrong removal of the notes or the folder would be seen as well.
  std::this_thread::sleep_for(1500ms);
  EXPECT_FALSE(fs::exists(folder / "wgqb-webengine.so"));
  EXPECT_FALSE(fs::exists(folder / "Skin"));
  std::vector<std::string> inFolder;
  for (const auto& entry : fs::directory_iterator(folder)) {
    inFolder.push_back(entry.path().filename().string());
  }
  // Comparing the whole content catches both a launcher file left behind and a lost file of the
  // player's.
  EXPECT_EQ(inFolder, std::vector<std::string>{"notes.txt"});
}

// The player's own icon theme holds its index, its cache, another program's
// icon and a link to icons of their own: only the launcher's icons go.
TEST_F(UninstallE2eTest, APopulatedIconThemeKeepsAllButTheLaunchersIcons) {
  const fs::path program = InstallProgram(dataFolder_);
  const fs::path theme = Env("XDG_DATA_HOME") / "icons" / "hicolor";
  const fs::path ownIcons = home_ / "my icons";
  Write(theme / "index.theme", "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n");
  Write(theme / "icon-theme.cache", "the theme's cache");
  Write(theme / "48x48" / "apps" / "other.png", "another program's icon");
  Write(ownIcons / "apps" / "wgqb.png", "the player's own picture");
  fs::create_directory_symlink(ownIcons, theme / "my-icons");
  // Through this link 512x512/apps/wgqb.png leads to the player's own picture. A removal that
  // followed links would delete it.
  fs::create_directory_symlink(ownIcons, theme / "512x512");
  // The sizes differ in what else they hold: 48x48 also has other.png and must stay, while 16x16,
  // 32x32 and 256x256 hold nothing else and go whole.
  for (const char* size : {"16x16", "32x32", "48x48", "256x256"}) {
    Write(theme / size / "apps" / "wgqb.png", "the launcher's icon");
  }

  LauncherProcess uninstaller(program, {"/uninst"}, Stack().Root() / "uninstall-theme.log");
  Answer("卸載提示", "alt+o");
  Answer("提示", "Return");
  EXPECT_EQ(uninstaller.WaitForExit(10s), 0);

  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(program); }, 20s));
  std::vector<std::string> left;
  // The iterator does not enter linked folders, so my-icons and 512x512 appear as one entry each.
  for (auto it = fs::recursive_directory_iterator(theme); it != fs::end(it); ++it) {
    left.push_back(it->path().lexically_relative(theme).string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left,
            (std::vector<std::string>{"48x48", "48x48/apps", "48x48/apps/other.png", "512x512",
                                      "icon-theme.cache", "index.theme", "my-icons"}));
  // The texts are compared too, because an index or cache written anew would still pass the check
  // of names.
  EXPECT_EQ(Read(theme / "index.theme"), "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n");
  EXPECT_EQ(Read(theme / "icon-theme.cache"), "the theme's cache");
  EXPECT_EQ(Read(ownIcons / "apps" / "wgqb.png"), "the player's own picture");
}

// A home moved elsewhere and reached through a link, and the launcher alone
// in the player's Downloads: the launcher goes, every user folder stays.
TEST_F(UninstallE2eTest, WithTheHomeReachedThroughALinkEveryUserFolderStays) {
  const fs::path linked = Stack().Root() / "home through a link";
  // Removes a link of that name, not the folder it leads to; making the link fails when the name
  // is taken.
  fs::remove(linked);
  fs::create_directory_symlink(home_, linked);
  const fs::path program = InstallProgram(home_ / "Downloads");
  Write(home_ / "Desktop" / "notes.txt", "the player's");
  fs::create_directories(home_ / "Documents");
  fs::create_directories(home_ / ".config");
  // Only the launcher gets the linked paths. The test goes on using the real ones, so both names
  // of the same folders are in play.
  const std::vector<std::string> environment = {
      "HOME=" + linked.string(), "XDG_DATA_HOME=" + (linked / ".local" / "share").string(),
      "XDG_CONFIG_HOME=" + (linked / ".config").string()};

  // Started through the link, although it was installed through the real path.
  LauncherProcess uninstaller(linked / "Downloads" / ProgramName(), {"/uninst"},
                              Stack().Root() / "uninstall-linked-home.log", environment);
  Answer("卸載提示", "alt+o");
  Answer("提示", "Return");
  EXPECT_EQ(uninstaller.WaitForExit(10s), 0);

  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(program); }, 20s));
  // Waited for on its own, as the artwork may still be there when the program has gone.
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(home_ / "Downloads" / "Skin"); }, 10s));
  for (const fs::path& folder : {home_, home_ / "Downloads", home_ / "Desktop", home_ / "Documents",
                                 home_ / ".config", home_ / ".local" / "share"}) {
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
  }
  // Downloads has lost all it held, yet must stay, unlike a data folder that has become empty.
  EXPECT_TRUE(fs::is_empty(home_ / "Downloads"));
  EXPECT_EQ(Read(home_ / "Desktop" / "notes.txt"), "the player's");
}

// The player saves a file into the program's folder while the last box is
// open: the launcher's files go, the file stays and so does its folder.
TEST_F(UninstallE2eTest, AFileSavedIntoTheProgramFolderDuringTheLastBoxStaysWithItsFolder) {
  const fs::path program = InstallProgram(dataFolder_);
  Write(dataFolder_ / "lander.ini", "[Common]\nSiteBase=http://127.0.0.1:9\n");

  LauncherProcess uninstaller(program, {"/uninst"}, Stack().Root() / "uninstall-saved.log");
  Answer("卸載提示", "alt+o");
  // The box must be open before the file is written, so that the file is new to an uninstaller
  // already at its last step.
  ASSERT_TRUE(WaitUntil([&] { return Stack().Screen().FindWindow("提示").has_value(); }, 30s));
  // Saved inside the launcher's own artwork folder, so neither Skin nor the folder above it may be
  // removed whole.
  Write(dataFolder_ / "Skin" / "saved meanwhile.png", "the player's");
  Answer("提示", "Return");
  EXPECT_EQ(uninstaller.WaitForExit(10s), 0);

  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(program); }, 20s));
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(dataFolder_ / "Skin" / "loginback.png"); }, 10s));
  EXPECT_EQ(Read(dataFolder_ / "Skin" / "saved meanwhile.png"), "the player's");
  // Paths are taken relative to the parent so that the data folder itself is listed, as "wgqb".
  const auto left = [&] {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder_.parent_path())) {
      entries.push_back(entry.path().lexically_relative(dataFolder_.parent_path()).string());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
  };
  // The removal script goes on with the other files after those two.
  const std::vector<std::string> kept{"wgqb", "wgqb/Skin", "wgqb/Skin/saved meanwhile.png"};
  // The result is not used: the comparison below decides, and on failure it prints both lists.
  WaitUntil([&] { return left() == kept; }, 10s);
  EXPECT_EQ(left(), kept);
}

}  // namespace
