#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Shortcuts.h"
#include "platform/posix/ShellQuote.h"
#include "tests/e2e/app/LauncherProcess.h"
#include "tests/unit/core/TestHome.h"
#include "tests/unit/uninstall/RunningCopy.h"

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

  // The installers' temporary folders below the test's TMPDIR.
  std::vector<fs::path> UnpackedFolders() const {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(Temporary())) {
      if (entry.path().filename().string().starts_with("wgqb-setup.")) {
        folders.push_back(entry.path());
      }
    }
    return folders;
  }

  fs::path Temporary() const { return home_.Root() / "tmp"; }

  TestHome home_;
};

// Holds the installation's lock as an installer would, until it ends.
class HeldInstallerLock {
 public:
  explicit HeldInstallerLock(const fs::path& dataFolder) {
    fs::create_directories(dataFolder);
    fd_ = open((dataFolder / ".setup.lock").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    locked_ = fd_ >= 0 && flock(fd_, LOCK_EX) == 0;
  }
  ~HeldInstallerLock() { Release(); }
  HeldInstallerLock(const HeldInstallerLock&) = delete;
  HeldInstallerLock& operator=(const HeldInstallerLock&) = delete;

  bool Locked() const { return locked_; }
  void Release() {
    if (fd_ >= 0) {
      close(fd_);
      fd_ = -1;
    }
  }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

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

// A link that the player put where the installer puts a folder or a file
// inside the data folder is replaced; what it points to is left as it was.
TEST_F(SetupTest, ALinkInsideTheDataFolderIsReplacedAndNeverWrittenThrough) {
  const fs::path pictures = home_.Home() / "Pictures";
  WriteFile(pictures / "loginback.png", "the player's picture");
  WriteFile(home_.Home() / "module.so", "the player's file");
  fs::create_directories(DataFolder());
  fs::create_directory_symlink(pictures, DataFolder() / "Skin");
  fs::create_symlink(home_.Home() / "module.so", DataFolder() / "wgqb-webengine.so");
  fs::create_directory_symlink(pictures, DataFolder() / "wgqb");

  ASSERT_EQ(Install(), 0) << ReadFile(Log());

  EXPECT_EQ(ReadFile(pictures / "loginback.png"), "the player's picture");
  EXPECT_EQ(ReadFile(home_.Home() / "module.so"), "the player's file");
  std::vector<std::string> inPictures;
  for (const auto& entry : fs::directory_iterator(pictures)) {
    inPictures.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(inPictures, std::vector<std::string>{"loginback.png"});
  for (const fs::path& installed :
       {DataFolder() / "Skin", DataFolder() / "wgqb-webengine.so", DataFolder() / "wgqb"}) {
    EXPECT_FALSE(fs::is_symlink(installed)) << installed;
  }
  EXPECT_TRUE(fs::is_regular_file(DataFolder() / "Skin" / "loginback.png"));
  EXPECT_TRUE(fs::is_regular_file(Program()));
}

// A second installer waits for the one at work; once it may go on, it finds
// this build installed and leaves it as it is.
TEST_F(SetupTest, OneInstallerAtATimeAndTheNextFindsTheBuildInstalled) {
  ASSERT_EQ(Install(), 0) << ReadFile(Log());
  HeldInstallerLock lock(DataFolder());
  ASSERT_TRUE(lock.Locked());
  fs::remove(Program());

  LauncherProcess waiting = StartSetup({}, Log());
  EXPECT_FALSE(waiting.WaitForExit(1500ms)) << "went on while another installer worked";
  EXPECT_FALSE(fs::exists(Program()));
  lock.Release();
  ASSERT_EQ(waiting.WaitForExit(30s), 0) << ReadFile(Log());
  EXPECT_TRUE(fs::is_regular_file(Program())) << "installed again: its program was missing";

  const auto written = fs::last_write_time(Program());
  ASSERT_EQ(Install(), 0);
  EXPECT_NE(ReadFile(Log()).find("already"), std::string::npos) << ReadFile(Log());
  EXPECT_EQ(fs::last_write_time(Program()), written);
}

// An installer killed while it waits leaves its unpacked folder; staged files
// of one killed while it copied stay too. The next install removes both, and
// leaves the folder of an installer that still runs.
TEST_F(SetupTest, WhatAKilledInstallerLeftGoesWithTheNextInstall) {
  fs::create_directories(Temporary());
  home_.Set("TMPDIR", Temporary().string());
  {
    HeldInstallerLock lock(DataFolder());
    LauncherProcess killed = StartSetup({}, Log());
    std::vector<pid_t> owners;
    const auto bothStarted = [&] {
      owners.clear();
      for (const fs::path& folder : UnpackedFolders()) {
        std::istringstream lines(ReadFile(folder / ".owner"));
        for (pid_t pid = 0; lines >> pid;) {
          owners.push_back(pid);
        }
      }
      return owners.size() == 2;
    };
    ASSERT_TRUE(WaitUntil(bothStarted, 20s)) << "the installer and its install.sh did not start";
    for (const pid_t pid : owners) {
      kill(pid, SIGKILL);
    }
    killed.WaitForExit(5s);
    EXPECT_FALSE(killed.Running());
  }
  ASSERT_EQ(UnpackedFolders().size(), 1u);
  const fs::path running = Temporary() / "wgqb-setup.Live00";
  WriteFile(running / ".owner", std::to_string(getpid()) + "\n");
  WriteFile(DataFolder() / "wgqb.setup-4242", "half a program");
  WriteFile(DataFolder() / "Skin" / "loginback.png.setup-Ab12Cd", "half a picture");

  ASSERT_EQ(Install(), 0) << ReadFile(Log());

  EXPECT_EQ(UnpackedFolders(), std::vector<fs::path>{running});
  EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(DataFolder() / "UpGrade.ini"), "[Common]\nLastTimeUpGradeVersion=1.0.0.0\n");
}

}  // namespace
