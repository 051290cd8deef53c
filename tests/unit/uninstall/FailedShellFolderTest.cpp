// A shell folder that the host cannot name: no path is built on it, nothing
// is created for it, and the uninstaller removes nothing for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/IniFile.h"
#include "core/uPublicConfig.h"
#include "core/uPublicUnit.h"
#include "platform/Application.h"
#include "platform/Processes.h"
#include "platform/Utf8Path.h"
#include "tests/support/TestShellFolders.h"
#include "tests/support/headless/HeadlessApp.h"
#include "tests/unit/core/TestHome.h"
#include "uninstall/UninstallRun.h"

namespace {

namespace fs = std::filesystem;

const std::string kTitle = "星樂霧港奇兵錄";

// Ties a shell folder's id to the functions whose result depends on it. The name is there for
// failure messages.
struct FailedFolder {
  const char* name;
  int csidl;
  // The operations that name nothing while the folder fails.
  std::vector<std::function<std::string()>> unnamed;
};

// The flag of StartMenuDir and ProgramGroupDir picks the folder: true asks for the user's own,
// false for the one of all users. Each variant therefore has its own row and fails separately.
const std::vector<FailedFolder>& FailedFolders() {
  static const std::vector<FailedFolder> folders{
      {"common application data",
       Csidl::CommonAppData,
       {DataDir, [] { return IniFilePath(false); }, [] { return IniFilePath(true); },
        AnimateExePath, IconTipsExePath}},
      {"desktop", Csidl::DesktopDirectory, {DesktopDir}},
      {"start menu", Csidl::StartMenu, {[] { return StartMenuDir(true); }}},
      {"all users' start menu", Csidl::CommonStartMenu, {[] { return StartMenuDir(false); }}},
      {"programs", Csidl::Programs, {[] { return ProgramGroupDir(true); }}},
      {"all users' programs", Csidl::CommonPrograms, {[] { return ProgramGroupDir(false); }}},
  };
  return folders;
}

// Every path below folder, relative to it.
std::vector<std::string> Everything(const fs::path& folder) {
  // Lists folders as well as files, so a stray empty folder shows up too. Sorting is needed
  // because the iteration order is unspecified, and two listings are compared as a whole.
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    paths.push_back(Utf8FromPath(fs::relative(entry.path(), folder)));
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The entry starts the given program, so it looks like a shortcut of this very launcher and an
// uninstaller that came across it would have reason to remove it.
std::string ShortcutTo(const fs::path& program) {
  return "[Desktop Entry]\nType=Application\nName=Game\nExec=\"" + Utf8FromPath(program) + "\"\n";
}

// Runs with the current folder in a folder of the test's own, which holds
// what names built on an empty folder would point at.
class FailedShellFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(current_);
    fs::create_directories(home_.Root() / "runtime");
    // The runtime folder must be open to its owner alone, as the XDG rules ask, so the permissions
    // are replaced and not added to.
    fs::permissions(home_.Root() / "runtime", fs::perms::owner_all);
    home_.Set("XDG_RUNTIME_DIR", Utf8FromPath(home_.Root() / "runtime"));
    // From here on relative paths lead into current_. A name joined to an empty folder, such as
    // "applications/launcher.desktop", would hit one of the files written below.
    fs::current_path(current_);
    WriteFile(program_, "the launcher");
    for (const fs::path& folder : {current_, current_ / "applications"}) {
      WriteFile(folder / "launcher.desktop", ShortcutTo(program_));
      WriteFile(
          folder / fs::path(u8"星樂遊戲中心") / fs::path(u8"星樂霧港奇兵錄") / "launcher.desktop",
          ShortcutTo(program_));
    }
    // If a relative lander.ini were read, LanderExeName would become "elsewhere" and the settings
    // test would notice.
    WriteFile(current_ / "lander.ini", "[Common]\nLanderExeName=elsewhere\n");
    WriteFile(current_ / fs::path(u8"星樂") / "wgqb" / "lander.ini", "[Common]\n");
    // Taken last, so that the listing includes all the bait and any later difference comes from
    // the code under test.
    before_ = Everything(current_);
  }

  // Runs before the members are destroyed, so the process has left the folder below home_ by the
  // time home_ goes.
  void TearDown() override { fs::current_path(previous_); }

  // Catches the other way to misuse an empty folder name: joined with a slash, it gives an
  // absolute path directly below the root.
  static bool MadeBelowTheRoot() {
    return fs::exists(fs::path("/") / fs::path(u8"星樂")) ||
           fs::exists(fs::path("/") / fs::path(u8"星樂遊戲中心"));
  }

  void Uninstall() {
    // The callback receives the script's path and just deletes the file, so the script itself is
    // not run in the test.
    const TUninstallRun run{Utf8FromPath(program_), 4321,
                            [](const std::string& script) { fs::remove(PathFromUtf8(script)); }};
    RunUninstall(run);
  }

  // Members are initialised in the order of declaration. home_ has to come first because current_
  // and program_ are built from its root, and previous_ is read before SetUp changes the folder.
  TestHome home_;
  HeadlessApp app_;
  const fs::path previous_ = fs::current_path();
  const fs::path current_ = home_.Root() / "current";
  // The program's name is this test's own, so that the uninstall ends no
  // other test's copy (nor a launcher that runs meanwhile).
  const fs::path program_ = home_.Root() / "games" / ("wgqb-" + std::to_string(CurrentProcessId()));
  std::vector<std::string> before_;
};

TEST_F(FailedShellFolderTest, NamesNoPathAndCreatesNothing) {
  for (const FailedFolder& failed : FailedFolders()) {
    // Scoped to one round of the loop, so the folders fail one at a time.
    const ShellFolderFailure failure(failed.csidl);
    for (const auto& operation : failed.unnamed) {
      EXPECT_EQ(operation(), "") << failed.name;
    }
    EXPECT_EQ(Everything(current_), before_) << failed.name;
    EXPECT_FALSE(MadeBelowTheRoot()) << failed.name;
  }
  EXPECT_FALSE(fs::exists(home_.DataFolder())) << "the folder of each failed query is never made";
}

TEST_F(FailedShellFolderTest, WithoutDataFolderSettingsAreDefaultsAndNothingIsWritten) {
  const ShellFolderFailure failure(Csidl::CommonAppData);

  LoadLanderConfig();
  EXPECT_EQ(LanderExeName, "wgqb") << "no lander.ini is read";
  EXPECT_EQ(ReadLastUpgradeVersion(), "0.0.0.0");
  // The path is empty here, so the write below has to report failure instead of creating a file.
  TIniFile settings(IniFilePath(false));
  EXPECT_FALSE(settings.WriteString("Operate", "ManualAutoRun", "1"));
  AddAutoRun(kTitle);
  EXPECT_FALSE(IsAutoRunSet()) << "no start entry runs a launcher in no folder";

  EXPECT_EQ(Everything(current_), before_);
  EXPECT_FALSE(fs::exists(home_.DataFolder()));
  EXPECT_FALSE(fs::exists(home_.ConfigHome() / "autostart"));
}

TEST_F(FailedShellFolderTest, UninstallRemovesNothingForTheFailedFolder) {
  for (const FailedFolder& failed : FailedFolders()) {
    const ShellFolderFailure failure(failed.csidl);

    Uninstall();

    // Calling back() on an empty list is undefined, hence the assertion before it. The last box is
    // the one that tells how this round ended.
    ASSERT_FALSE(app_.Backend().MessageBoxes().empty()) << failed.name;
    EXPECT_EQ(app_.Backend().MessageBoxes().back().Text, "卸載成功!")
        << failed.name << ": the rest of the uninstall goes on";
    EXPECT_EQ(Everything(current_), before_) << failed.name;
    EXPECT_FALSE(MadeBelowTheRoot()) << failed.name;
  }
}

}  // namespace
