#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/uPublicUnit.h"
#include "tests/unit/core/TestHome.h"

namespace {

namespace fs = std::filesystem;

class PathsTest : public testing::Test {
 protected:
  // The folder functions return their path with a trailing "/", while the paths from TestHome have
  // none.
  std::string Slashed(const fs::path& path) const { return path.string() + "/"; }

  // GoogleTest builds a new fixture for each test, so variables changed in one test are restored
  // before the next.
  TestHome home_;
};

TEST_F(PathsTest, DataDirIsCreatedUnderXdgDataHome) {
  const std::string expected = Slashed(home_.DataFolder());
  // Must come before the first DataDir call, which creates the folder; the second call below
  // covers a folder that already exists.
  EXPECT_FALSE(fs::exists(home_.DataFolder()));
  EXPECT_EQ(DataDir(), expected);
  EXPECT_TRUE(fs::is_directory(home_.DataFolder()));
  EXPECT_EQ(DataDir(), expected);
}

TEST_F(PathsTest, DataDirIsRecreatedOnEveryCall) {
  DataDir();
  // Removes the parent as well, so the next call has to create the whole chain of folders again.
  fs::remove_all(home_.DataHome());
  DataDir();
  EXPECT_TRUE(fs::is_directory(home_.DataFolder()));
}

TEST_F(PathsTest, DataDirFollowsTheEnvironmentWithoutCaching) {
  struct Case {
    const char* name;
    std::optional<std::string> xdgDataHome;
    fs::path expectedParent;
  };
  // Unset, empty and relative values all fall back to .local/share under HOME. A trailing slash in
  // the variable must not show up as a double one in the result.
  const Case cases[] = {
      {"set", home_.Root() / "elsewhere", home_.Root() / "elsewhere"},
      {"trailing slash", (home_.Root() / "slash").string() + "/", home_.Root() / "slash"},
      {"unset", std::nullopt, home_.Home() / ".local/share"},
      {"empty", "", home_.Home() / ".local/share"},
      {"relative", "relative/data", home_.Home() / ".local/share"},
  };
  for (const Case& c : cases) {
    home_.Set("XDG_DATA_HOME", c.xdgDataHome);
    // The u8 literal makes the path from UTF-8 whatever the locale is.
    const fs::path folder = c.expectedParent / fs::path(u8"星樂") / "wgqb";
    EXPECT_EQ(DataDir(), Slashed(folder)) << c.name;
    EXPECT_TRUE(fs::is_directory(folder)) << c.name;
  }
}

// "/" already ends in the delimiter, so the result must stay "/" and not become "//".
TEST_F(PathsTest, RootFolderGetsNoSecondDelimiter) {
  home_.Set("XDG_DATA_HOME", "/");
  EXPECT_EQ(GetSpecialFolderDir(Csidl::CommonAppData), "/");
}

TEST_F(PathsTest, UnknownShellFolderNamesNoFolder) {
  EXPECT_EQ(GetSpecialFolderDir(5), "");
}

TEST_F(PathsTest, IniFilesLieDirectlyInTheDataFolder) {
  EXPECT_EQ(IniFilePath(false), Slashed(home_.DataFolder()) + "lander.ini");
  EXPECT_EQ(IniFilePath(true), Slashed(home_.DataFolder()) + "UpGrade.ini");
  EXPECT_TRUE(fs::is_directory(home_.DataFolder()));
}

TEST_F(PathsTest, AuxiliaryProgramsUseTheGameCode) {
  EXPECT_EQ(AnimateExePath(), Slashed(home_.DataFolder()) + "wgqbAnimate");
  EXPECT_EQ(IconTipsExePath(), Slashed(home_.DataFolder()) + "wgqbIconTips");
}

TEST_F(PathsTest, DesktopComesFromUserDirs) {
  struct Case {
    const char* name;
    std::optional<std::string> userDirs;  // nullopt: no file
    fs::path expected;
  };
  // "$HOME" in the value is replaced by the home folder, and "/srv/desk/" keeps a single trailing
  // slash. A missing file, a missing key or a relative value gives Desktop under HOME.
  const Case cases[] = {
      {"no file", std::nullopt, home_.Home() / "Desktop"},
      {"home relative", "# c\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
       home_.Home() / "Schreibtisch"},
      {"absolute", "XDG_DESKTOP_DIR=\"/srv/desk/\"\n", "/srv/desk"},
      {"other keys only", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", home_.Home() / "Desktop"},
      {"invalid value", "XDG_DESKTOP_DIR=\"relative\"\n", home_.Home() / "Desktop"},
  };
  for (const Case& c : cases) {
    // Clears the file of the previous case; otherwise a nullopt case placed after another would
    // still read it.
    fs::remove(home_.ConfigHome() / "user-dirs.dirs");
    if (c.userDirs) {
      WriteFile(home_.ConfigHome() / "user-dirs.dirs", *c.userDirs);
    }
    EXPECT_EQ(DesktopDir(), Slashed(c.expected)) << c.name;
  }
  EXPECT_FALSE(fs::exists(home_.Home() / "Desktop")) << "DesktopDir creates nothing";
}

TEST_F(PathsTest, StartMenuPerUserAndForAllUsers) {
  EXPECT_EQ(StartMenuDir(true), Slashed(home_.DataHome() / "applications"));
  EXPECT_EQ(StartMenuDir(false), Slashed(home_.SystemData() / "applications"));
  // The relative entry is skipped and the first absolute one wins, its own trailing slash not
  // doubled: "/opt/first/" gives "/opt/first/applications/".
  home_.Set("XDG_DATA_DIRS", "relative:/opt/first/:/usr/share");
  EXPECT_EQ(StartMenuDir(false), "/opt/first/applications/");
  home_.Set("XDG_DATA_DIRS", std::nullopt);
  EXPECT_EQ(StartMenuDir(false), "/usr/local/share/applications/");
  EXPECT_FALSE(fs::exists(home_.DataHome() / "applications")) << "StartMenuDir creates nothing";
}

TEST_F(PathsTest, ProgramGroupIsCreatedWhenAskedFor) {
  const fs::path perUser = home_.DataHome() / "applications" / fs::path(u8"星樂遊戲中心");
  const fs::path allUsers = home_.SystemData() / "applications" / fs::path(u8"星樂遊戲中心");
  EXPECT_EQ(ProgramGroupDir(true), Slashed(perUser));
  EXPECT_EQ(ProgramGroupDir(false), Slashed(allUsers));
  EXPECT_TRUE(fs::is_directory(perUser));
  EXPECT_TRUE(fs::is_directory(allUsers));
}

TEST(SkinImagePath, FollowsTheExecutableNotTheCurrentFolder) {
  const fs::path exe = fs::canonical("/proc/self/exe");
  const fs::path before = fs::current_path();
  // With the current folder moved to "/", a path built relative to it would differ from the
  // executable's folder.
  fs::current_path("/");
  EXPECT_EQ(SkinImagePath(), exe.parent_path().string() + "/Skin/loginback.png");
  EXPECT_EQ(ExecutablePath(), exe.string());
  EXPECT_EQ(ExecutableDir(), exe.parent_path().string() + "/");
  // The current folder belongs to the whole process, so later tests would inherit the change.
  fs::current_path(before);
}

// A copy of a program in another folder, started through a symbolic link
// from a third, looks for the artwork beside the copy.
TEST(SkinImagePath, CopyOfTheProgramLooksBesideItself) {
  TestHome home;
  const fs::path copy = home.Root() / "copy" / "skin-path-probe";
  fs::create_directories(copy.parent_path());
  fs::copy_file(SKIN_PATH_PROBE, copy);
  fs::create_directories(home.Root() / "links");
  fs::create_symlink(copy, home.Root() / "links" / "probe");
  const std::string output = home.Root() / "out.txt";
  // Current folder, link and copy lie in three different places, so the expected path comes out
  // only if the link is resolved to the copy.
  const std::string command =
      "cd / && '" + (home.Root() / "links" / "probe").string() + "' > '" + output + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The probe prints with puts, which adds the newline.
  EXPECT_EQ(ReadFile(output), (copy.parent_path() / "Skin/loginback.png").string() + "\n");
}

}  // namespace
