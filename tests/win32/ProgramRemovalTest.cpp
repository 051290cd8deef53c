#include "uninstall/ProgramRemoval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/uPublicUnit.h"
#include "tests/win32/Utf8Path.h"

// The uninstaller's plan for the program as the Windows installer places it,
// in C:\ProgramData\星樂\wgqb of Wine's file system, and for a copy elsewhere.

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "x";
}

// What the installer and a launcher that has updated leave in the folder.
void InstallLauncher(const fs::path& folder) {
  for (const char* name : {"wgqb.exe", "Skin/loginback.png", "Skin/loginback@2x.png", "UpGrade.ini",
                           "lander.ini", "Setup_tolu9rvk.exe", "Setup_tolu9rvk.exe.part4242-0"}) {
    Write(folder / name);
  }
}

std::vector<std::string> Sorted(std::vector<std::string> paths) {
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::vector<std::string> Everything(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory()) {
      files.push_back(Utf8(entry.path()));
    }
  }
  return Sorted(files);
}

class ProgramRemovalTest : public testing::Test {
 protected:
  void SetUp() override { InstallLauncher(data_); }
  void TearDown() override { fs::remove_all(data_.parent_path()); }

  const fs::path data_ = PathFromUtf8(DataDir()).parent_path();
  const std::string program_ = Utf8(data_ / "wgqb.exe");
};

TEST_F(ProgramRemovalTest, TheDataFolderHoldingOnlyTheLauncherGoesWithThePlatformsFolder) {
  const TRemovalPlan plan = PlanProgramRemoval(program_);
  EXPECT_EQ(Sorted(plan.Files), Everything(data_));
  EXPECT_EQ(plan.EmptyFolders, (std::vector<std::string>{Utf8(data_ / "Skin"), Utf8(data_),
                                                         Utf8(data_.parent_path())}));
  for (const std::string& file : plan.Files) {
    EXPECT_EQ(file.find('/'), std::string::npos) << "the batch file needs \\ in " << file;
  }
}

TEST_F(ProgramRemovalTest, APlayersFileKeepsTheFolderAndOnlyTheLaunchersFilesGo) {
  Write(data_ / "notes.txt");
  const TRemovalPlan plan = PlanProgramRemoval(program_);
  std::vector<std::string> expected = Everything(data_);
  std::erase(expected, Utf8(data_ / "notes.txt"));
  EXPECT_EQ(Sorted(plan.Files), expected);
  EXPECT_EQ(plan.EmptyFolders, std::vector<std::string>{Utf8(data_ / "Skin")});
}

// Outside the data folder the settings and the update record are not the
// program's to take; nor is a folder of the system's, however little it holds.
TEST_F(ProgramRemovalTest, ElsewhereTheSettingsStayAndAProtectedFolderIsNeverTakenWhole) {
  const fs::path elsewhere = data_.parent_path().parent_path() / PathFromUtf8("星樂 copy");
  InstallLauncher(elsewhere);
  const TRemovalPlan copy = PlanProgramRemoval(Utf8(elsewhere / "wgqb.exe"));
  EXPECT_EQ(std::count(copy.Files.begin(), copy.Files.end(), Utf8(elsewhere / "UpGrade.ini")), 0);
  EXPECT_EQ(copy.EmptyFolders, std::vector<std::string>{Utf8(elsewhere / "Skin")});
  fs::remove_all(elsewhere);

  const fs::path programData = data_.parent_path().parent_path();
  Write(programData / "wgqb.exe");
  const TRemovalPlan system = PlanProgramRemoval(Utf8(programData / "wgqb.exe"));
  EXPECT_EQ(system.Files, std::vector<std::string>{Utf8(programData / "wgqb.exe")});
  EXPECT_TRUE(system.EmptyFolders.empty());
  fs::remove(programData / "wgqb.exe");
}

}  // namespace
