/*
 * Checks what PlanProgramRemoval decides for a program's path: which folders go as whole trees,
 * which files go singly, and which folders go only if they are empty by then. The tests lay out a
 * folder, ask for the plan and compare its three lists; the plan itself is not carried out. A
 * folder goes whole when everything in it counts as the launcher's and IsProtectedFolder does not
 * hold it back, so both questions are tested here.
 */
#include "uninstall/ProgramRemoval.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/uPublicUnit.h"
#include "tests/unit/core/TestHome.h"

namespace {

namespace fs = std::filesystem;

// What the launcher's installation puts in its folder.
void InstallLauncher(const fs::path& folder) {
  // These are four files, a number that the test of the protected folder relies on.
  WriteFile(folder / "wgqb", "program");
  WriteFile(folder / "wgqb-webengine.so", "module");
  WriteFile(folder / "Skin" / "loginback.png", "artwork");
  WriteFile(folder / "Skin" / "loginback@2x.png", "artwork at twice the resolution");
}

class ProgramRemovalTest : public testing::Test {
 protected:
  TestHome home_;
  // Initialised from home_, so it has to stay declared after it.
  const fs::path program_ = home_.Root() / "games" / "wgqb";
};

TEST_F(ProgramRemovalTest, AFolderHoldingOnlyTheLaunchersFilesGoesWhole) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> add;
  };
  // Each case adds to a fresh installation things that still count as the launcher's: helpers, a
  // download, a version file and folders without files.
  const Case cases[] = {
      {"the installation alone", [](const fs::path&) {}},
      {"helpers, downloads and empty folders",
       [](const fs::path& folder) {
         WriteFile(folder / "wgqbAnimate", "helper");
         WriteFile(folder / "wgqbIconTips", "helper");
         WriteFile(folder / "Setup_tolu9rvk", "installer");
         WriteFile(folder / "wgqb.ini", "version file");
         fs::create_directories(folder / "empty" / "inner");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left; in the first round the folder does not exist yet, which
    // remove_all does not treat as an error.
    fs::remove_all(program_.parent_path());
    InstallLauncher(program_.parent_path());
    c.add(program_.parent_path());

    const TRemovalPlan plan = PlanProgramRemoval(program_.string());

    // The single tree covers all that lies below it, so the other two lists have to stay empty.
    EXPECT_EQ(plan.Trees, std::vector<std::string>{program_.parent_path().string()});
    EXPECT_TRUE(plan.Files.empty());
    EXPECT_TRUE(plan.EmptyFolders.empty());
  }
}

TEST_F(ProgramRemovalTest, AnythingElseInTheFolderKeepsItAndOnlyTheLaunchersFilesGo) {
  const fs::path folder = program_.parent_path();
  struct Case {
    const char* name;
    std::function<void()> add;
  };
  // One foreign item anywhere below the folder is enough to keep it, at the top, in Skin or two
  // levels down. A link counts as foreign whatever it points to.
  const Case cases[] = {
      {"a file of the user's", [&] { WriteFile(folder / "notes.txt", "mine"); }},
      {"a file of the user's in Skin", [&] { WriteFile(folder / "Skin" / "mine.png", "mine"); }},
      {"a file of the user's deep down", [&] { WriteFile(folder / "a" / "b" / "c", "mine"); }},
      {"a link to elsewhere", [&] { fs::create_directory_symlink(home_.Home(), folder / "link"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    InstallLauncher(folder);
    WriteFile(folder / "Setup_tolu9rvk", "installer");
    c.add();

    const TRemovalPlan plan = PlanProgramRemoval(program_.string());

    EXPECT_TRUE(plan.Trees.empty());
    EXPECT_EQ(plan.Files,
              (std::vector<std::string>{
                  (folder / "Setup_tolu9rvk").string(), (folder / "Skin/loginback.png").string(),
                  (folder / "Skin/loginback@2x.png").string(), program_.string(),
                  (folder / "wgqb-webengine.so").string()}));
    // Skin is listed even in the case where it holds the user's picture, as this list is for
    // folders that go only when empty. The folders "a" and "a/b" of the third case are not listed
    // at all.
    EXPECT_EQ(plan.EmptyFolders, std::vector<std::string>{(folder / "Skin").string()});
  }
}

TEST_F(ProgramRemovalTest, InTheDataFolderTheSettingsAndWebsiteDataAreTheLaunchers) {
  const fs::path folder = home_.DataFolder();
  InstallLauncher(folder);
  WriteFile(folder / "UpGrade.ini", "[Common]\n");
  WriteFile(folder / "WebSession" / "cookies.sqlite", "cookies");
  // Unlike a link directly in the program's folder, one inside WebSession does not keep the folder
  // from going whole.
  fs::create_directory_symlink(home_.Root(), folder / "WebSession" / "a link inside");

  const TRemovalPlan whole = PlanProgramRemoval((folder / "wgqb").string());
  EXPECT_EQ(whole.Trees, std::vector<std::string>{folder.string()});
  // The parent of the data folder is named only for removal when empty, so whatever else it holds
  // keeps it.
  EXPECT_EQ(whole.EmptyFolders, std::vector<std::string>{folder.parent_path().string()});

  // One file of the user's breaks up the whole: WebSession still goes as a tree of its own, and
  // the settings file is now listed singly.
  WriteFile(folder / "notes.txt", "mine");
  const TRemovalPlan plan = PlanProgramRemoval((folder / "wgqb").string());
  EXPECT_EQ(plan.Trees, std::vector<std::string>{(folder / "WebSession").string()});
  EXPECT_NE(std::find(plan.Files.begin(), plan.Files.end(), (folder / "UpGrade.ini").string()),
            plan.Files.end());
}

TEST_F(ProgramRemovalTest, FoldersOfTheUserAndOfTheSystemNeverGoWhole) {
  fs::create_directories(home_.Home() / "Downloads");
  fs::create_directories(home_.Root() / "real");
  // The link is protected while the folder it leads to is not, as the cases for "linked" and
  // "real" show.
  fs::create_directory_symlink(home_.Root() / "real", home_.Root() / "linked");
  // This file renames the user's music folder to Sound, so its protection has to come from reading
  // the file and not from a list of usual names.
  WriteFile(home_.ConfigHome() / "user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Sound\"\n");
  fs::create_directories(home_.Home() / "Sound");
  fs::create_directories(home_.Root() / "games");
  // Folders below /usr and /etc are protected as well as those two themselves, and the answer for
  // a path such as /etc/wgqb does not depend on its being there.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"/", true},
      {"/usr", true},
      {"/usr/local/games", true},
      {"/etc/wgqb", true},
      {"/opt", true},
      {"/tmp", true},
      {"/bin", true},
      {home_.Home().string(), true},
      {(home_.Home() / "Downloads").string(), true},
      {(home_.Home() / "Sound").string(), true},
      {home_.DataHome().string(), true},
      {home_.Root().string(), true},
      {(home_.Root() / "linked").string(), true},
      {(home_.Root() / "real").string(), false},
      {(home_.Root() / "games").string(), false},
  };
  for (const auto& [folder, isProtected] : cases) {
    EXPECT_EQ(IsProtectedFolder(folder), isProtected) << folder;
  }
}

TEST_F(ProgramRemovalTest, AProtectedFolderKeepsEvenWhenItHoldsOnlyTheLauncher) {
  const fs::path downloads = home_.Home() / "Downloads";
  InstallLauncher(downloads);

  const TRemovalPlan plan = PlanProgramRemoval((downloads / "wgqb").string());

  EXPECT_TRUE(plan.Trees.empty());
  // The files of the installation are still listed one by one; protection keeps only the folder.
  EXPECT_EQ(plan.Files.size(), 4u);
}

}  // namespace
