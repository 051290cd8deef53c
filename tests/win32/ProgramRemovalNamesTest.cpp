#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/uPublicUnit.h"
#include "tests/unit/core/TestHome.h"
#include "tests/win32/Utf8Path.h"
#include "uninstall/ProgramRemoval.h"

// What goes with the program on Windows: its files by their Windows names,
// in paths written with "\", in folders named in any script. The shell
// folders are the test's own.

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kLauncherFiles = {
    "wgqb.exe",         "Skin\\loginback.png", "Skin\\loginback@2x.png",        "wgqbAnimate.exe",
    "wgqbIconTips.exe", "Setup_tolu9rvk.exe",  "Setup_tolu9rvk.exe.partAb12Cd", "wgqb.exe.ini",
};

std::vector<std::string> Sorted(std::vector<std::string> paths) {
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The paths of names in folder, as the plan gives them.
std::vector<std::string> In(const fs::path& folder, const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    paths.push_back(Utf8(folder) + "\\" + name);
  }
  return Sorted(paths);
}

void Install(const fs::path& folder, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    WriteFile(folder / PathFromUtf8(name), name);
  }
}

class ProgramRemovalNamesTest : public testing::Test {
 protected:
  TestHome home_;
  const fs::path folder_ = home_.Root() / PathFromUtf8("遊戲 (1)");
};

TEST_F(ProgramRemovalNamesTest, AFolderOfTheLaunchersFilesAloneGoesWhole) {
  Install(folder_, kLauncherFiles);

  const TRemovalPlan plan = PlanProgramRemoval(Utf8(folder_ / "wgqb.exe"));

  EXPECT_EQ(Sorted(plan.Files), In(folder_, kLauncherFiles));
  EXPECT_EQ(plan.EmptyFolders, (std::vector<std::string>{Utf8(folder_) + "\\Skin", Utf8(folder_)}));
}

TEST_F(ProgramRemovalNamesTest, BesideAnythingElseOnlyTheLaunchersFilesGo) {
  Install(folder_, kLauncherFiles);
  Install(folder_, {"notes.txt", "wgqbAnimate", "Setup_tolu9rvk", "Setup_tolu9rvk.part1"});

  const TRemovalPlan plan = PlanProgramRemoval(Utf8(folder_ / "wgqb.exe"));

  EXPECT_EQ(Sorted(plan.Files), In(folder_, kLauncherFiles));
  EXPECT_EQ(plan.EmptyFolders, std::vector<std::string>{Utf8(folder_) + "\\Skin"});
}

TEST_F(ProgramRemovalNamesTest, TheDataFolderGoesWithItsSettingsWebsiteDataAndEmptyParent) {
  const fs::path data = home_.DataFolder();
  ASSERT_EQ(DataDir(), Utf8(data) + "\\");
  const std::vector<std::string> files = {"wgqb.exe", "Skin\\loginback.png", "lander.ini",
                                          "UpGrade.ini", "WebSession\\cookies"};
  Install(data, files);

  const TRemovalPlan plan = PlanProgramRemoval(Utf8(data / "wgqb.exe"));

  EXPECT_EQ(Sorted(plan.Files), In(data, files));
  ASSERT_GE(plan.EmptyFolders.size(), 2u);
  EXPECT_EQ(plan.EmptyFolders.end()[-2], Utf8(data));
  EXPECT_EQ(plan.EmptyFolders.back(), Utf8(data.parent_path()));
}

}  // namespace
