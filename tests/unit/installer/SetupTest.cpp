/*
 * Runs the real installer through /bin/sh as a child process and checks what it leaves on disk:
 * the program, its settings files and its shortcuts. The paths hang off XDG_DATA_HOME and the home
 * folder from TestHome, so a test that changes the variable moves the expected places along with
 * the installation. StartSetup launches the installer without waiting, and Install waits for its
 * exit code.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Shortcuts.h"
#include "tests/e2e/app/LauncherProcess.h"
#include "tests/unit/core/TestHome.h"
#include "tests/unit/uninstall/RunningCopy.h"
#include "uninstall/SelfDeleteScript.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kTitle = "星樂霧港奇兵錄";

// The installer as a child process, its output kept in a file.
LauncherProcess StartSetup(const std::vector<std::string>& arguments, const fs::path& log) {
  // The installer's path has to come first: the shell takes it as the script to run and passes the
  // rest on as its arguments.
  std::vector<std::string> all = {WGQB_SETUP, "--no-start"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return LauncherProcess("/bin/sh", all, log);
}

class SetupTest : public testing::Test {
 protected:
  void SetUp() override {
    home_.Set("DISPLAY", std::nullopt);
    home_.Set("WAYLAND_DISPLAY", std::nullopt);
    fs::create_directories(home_.Home() / "Desktop");
  }

  std::optional<int> Install(const std::vector<std::string>& arguments = {}) {
    // The result is empty if the installer has not ended within 60 s, so a hang fails a comparison
    // with 0 just as a wrong exit code does.
    return StartSetup(arguments, Log()).WaitForExit(60s);
  }

  fs::path Log() const { return home_.Root() / "setup.log"; }
  fs::path Program() const { return fs::path(DataFolder()) / "wgqb"; }
  fs::path DataFolder() const { return DataHome() / "星樂" / "wgqb"; }
  // Read anew at each call, because a test may change the variable between installs. It must be
  // set: a path cannot be built from a null pointer.
  fs::path DataHome() const { return std::getenv("XDG_DATA_HOME"); }
  fs::path MenuFolder() const { return DataHome() / "applications" / "星樂遊戲中心" / kTitle; }

  std::vector<fs::path> Shortcuts() const {
    return {MenuFolder() / (kTitle + ".desktop"), MenuFolder() / ("卸載" + kTitle + ".desktop"),
            home_.Home() / "Desktop" / (kTitle + ".desktop")};
  }

  // Files the installer staged and left behind anywhere in the test's folder.
  std::vector<std::string> StagedFiles() const {
    std::vector<std::string> staged;
    for (const auto& entry : fs::recursive_directory_iterator(home_.Root())) {
      if (entry.path().filename().string().find(".setup-") != std::string::npos) {
        staged.push_back(entry.path().string());
      }
    }
    return staged;
  }

  TestHome home_;
};

TEST_F(SetupTest, EveryShortcutStartsTheInstalledProgramWhateverCharactersItsPathHolds) {
  // The names hold blanks, quotes, a variable, backticks, a backslash and percent signs, which a
  // shell or a desktop entry reads specially. The data folder changes each round but the desktop
  // folder does not, so later rounds also have to replace the desktop shortcut of the round
  // before.
  for (const std::string folder :
       {"data", "data with blanks", R"(quotes "a" 'b')", R"(shell $HOME `x` \n %f %%)"}) {
    SCOPED_TRACE(folder);
    home_.Set("XDG_DATA_HOME", (home_.Root() / folder).string());
    ASSERT_EQ(Install(), 0) << ReadFile(Log());
    ASSERT_TRUE(fs::is_regular_file(Program()));
    EXPECT_TRUE(fs::is_regular_file(DataFolder() / "wgqb-webengine.so"));
    EXPECT_TRUE(fs::is_regular_file(DataFolder() / "Skin" / "loginback.png"));
    EXPECT_TRUE(fs::is_regular_file(DataFolder() / "Skin" / "loginback@2x.png"));
    for (const fs::path& shortcut : Shortcuts()) {
      EXPECT_EQ(ShortcutProgram(shortcut.string()), Program().string()) << shortcut;
      const std::string validate = "desktop-file-validate " + ShellQuote(shortcut.string());
      EXPECT_EQ(std::system(validate.c_str()), 0) << shortcut;
    }
  }
}

TEST_F(SetupTest, SettingsGivenFillOnlyANewLanderIniAndNothingStagedIsLeft) {
  ASSERT_EQ(Install({"SiteBase=http://first.example", "UpdatePublicKey=a2V5"}), 0);
  const std::string firstSettings = ReadFile(DataFolder() / "lander.ini");
  EXPECT_EQ(firstSettings, "[Common]\nSiteBase=http://first.example\nUpdatePublicKey=a2V5\n");
  EXPECT_EQ(ReadFile(DataFolder() / "UpGrade.ini"), "[Common]\nLastTimeUpGradeVersion=1.0.0.0\n");

  WriteFile(DataFolder() / "UpGrade.ini", "[Common]\nLastTimeUpGradeVersion=1.0.0.5\n");
  ASSERT_EQ(Install({"SiteBase=http://second.example"}), 0);
  EXPECT_EQ(ReadFile(DataFolder() / "lander.ini"), firstSettings);
  EXPECT_EQ(ReadFile(DataFolder() / "UpGrade.ini"), "[Common]\nLastTimeUpGradeVersion=1.0.0.5\n");
  EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
}

TEST_F(SetupTest, ArgumentsThatAreNoSettingsInstallNothing) {
  // In turn an unknown option, a name that starts with a digit, a name with a blank, and a value
  // whose line break would add a line of its own to the settings.
  for (const std::string argument :
       {"--start-later", "1Site=x", "Site Base=x", "SiteBase=a\nb=c"}) {
    SCOPED_TRACE(argument);
    EXPECT_EQ(Install({argument}), 1);
    EXPECT_FALSE(fs::exists(DataFolder()));
  }
}

TEST_F(SetupTest, ALauncherThatIsStillEndingIsWaitedForBeforeItsProgramIsReplaced) {
  ASSERT_EQ(Install(), 0);
  const std::string installed = ReadFile(Program());
  // The program's bytes are kept above for the last comparison; a running copy then takes its
  // place.
  fs::remove(Program());
  auto ending = std::make_unique<RunningCopy>(CopySleeper(DataFolder(), "wgqb"));

  LauncherProcess setup = StartSetup({}, Log());
  EXPECT_FALSE(setup.WaitForExit(1500ms)) << "replaced the program of a launcher that still runs";
  ending.reset();
  EXPECT_EQ(setup.WaitForExit(10s), 0) << ReadFile(Log());
  // Compared inside EXPECT_TRUE, so a mismatch does not print two whole programs.
  EXPECT_TRUE(ReadFile(Program()) == installed);
}

}  // namespace
