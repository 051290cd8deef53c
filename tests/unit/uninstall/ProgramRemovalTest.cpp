/*
 * Tests what a plan for removing the launcher contains; no plan is carried out here. Each case
 * lays out an installation below a temporary home, passes the program's path to PlanProgramRemoval
 * and compares the planned files and folders with what is on disk. A folder that holds nothing but
 * the launcher's files is planned as a whole, while foreign content or a protected folder limits
 * the plan to the launcher's own parts. Which folders are protected is also checked directly,
 * including through links.
 */
#include "uninstall/ProgramRemoval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/uPublicUnit.h"
#include "platform/ProtectedFolders.h"
#include "tests/unit/core/TestHome.h"

namespace {

namespace fs = std::filesystem;

// What the launcher's installation puts in its folder.
void InstallLauncher(const fs::path& folder) {
  // Writes four files, a number that a test below relies on. Skin is the one subfolder.
  WriteFile(folder / "wgqb", "program");
  WriteFile(folder / "wgqb-webengine.so", "module");
  WriteFile(folder / "Skin" / "loginback.png", "artwork");
  WriteFile(folder / "Skin" / "loginback@2x.png", "artwork at twice the resolution");
}

// Sorts its own copy, because the order in which a plan lists files does not matter, unlike that
// of the folders.
std::vector<std::string> Sorted(std::vector<std::string> paths) {
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Every file and link below folder, by path.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // is_directory follows links, so a link to a folder needs the second test to be listed. The
    // iterator does not enter such links, and what they point at stays out of the list.
    if (!entry.is_directory() || entry.is_symlink()) {
      files.push_back(entry.path().string());
    }
  }
  return Sorted(files);
}

// Each folder comes before every folder that holds it.
bool DeepestFirst(const std::vector<std::string>& folders) {
  for (std::size_t i = 0; i < folders.size(); ++i) {
    for (std::size_t j = i + 1; j < folders.size(); ++j) {
      // A folder can be removed only when it is empty, so the inner ones have to come first. The
      // added slash keeps siblings apart: "/g/Skin2" is not below "/g/Skin", but "/g/Skin" is
      // below "/g", so the list "/g", "/g/Skin" fails.
      if (folders[j].starts_with(folders[i] + "/")) {
        return false;
      }
    }
  }
  return true;
}

class ProgramRemovalTest : public testing::Test {
 protected:
  TestHome home_;
  const fs::path program_ = home_.Root() / "games" / "wgqb";
};

TEST_F(ProgramRemovalTest, AFolderHoldingOnlyTheLaunchersFilesGoesFileByFileAndFolderByFolder) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> add;
  };
  // The second case adds what may gather after the installation. Empty folders count too: they
  // hold no file, yet would keep the installation folder from going.
  const Case cases[] = {
      {"the installation alone", [](const fs::path&) {}},
      {"helpers, downloads, broken-off downloads and empty folders",
       [](const fs::path& folder) {
         WriteFile(folder / "wgqbAnimate", "helper");
         WriteFile(folder / "wgqbIconTips", "helper");
         WriteFile(folder / "Setup_tolu9rvk", "installer");
         WriteFile(folder / "Setup_tolu9rvk.partXy12Zq", "half an installer");
         WriteFile(folder / "wgqb.ini", "version file");
         fs::create_directories(folder / "empty" / "inner");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left behind, so each case starts from a fresh installation.
    fs::remove_all(program_.parent_path());
    InstallLauncher(program_.parent_path());
    c.add(program_.parent_path());

    const TRemovalPlan plan = PlanProgramRemoval(program_.string());

    EXPECT_EQ(Sorted(plan.Files), FilesBelow(program_.parent_path()));
    // Guards the call of back() below, which is undefined on an empty list.
    ASSERT_FALSE(plan.EmptyFolders.empty());
    // The installation folder holds all the others, so it must be the last one.
    EXPECT_EQ(plan.EmptyFolders.back(), program_.parent_path().string());
    EXPECT_TRUE(DeepestFirst(plan.EmptyFolders));
    EXPECT_NE(std::find(plan.EmptyFolders.begin(), plan.EmptyFolders.end(),
                        (program_.parent_path() / "Skin").string()),
              plan.EmptyFolders.end());
  }
}

TEST_F(ProgramRemovalTest, AnythingElseInTheFolderKeepsItAndOnlyTheLaunchersFilesGo) {
  const fs::path folder = program_.parent_path();
  struct Case {
    const char* name;
    std::function<void()> add;
  };
  // Each case adds one thing that is not the launcher's: at the top, inside Skin, in nested
  // folders, or as a link. The expected plan is the same for all of them.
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
    WriteFile(folder / "Setup_tolu9rvk.partAb3dEf", "half an installer");
    c.add();

    const TRemovalPlan plan = PlanProgramRemoval(program_.string());

    // An exact comparison, so the user's file or the link in the plan would fail the test just as
    // a missing launcher file would.
    EXPECT_EQ(
        Sorted(plan.Files),
        Sorted(
            {(folder / "Setup_tolu9rvk").string(), (folder / "Setup_tolu9rvk.partAb3dEf").string(),
             (folder / "Skin/loginback.png").string(), (folder / "Skin/loginback@2x.png").string(),
             program_.string(), (folder / "wgqb-webengine.so").string()}));
    // Skin is expected even in the case where it holds the user's mine.png. A listed folder may
    // therefore still have content, and whoever acts on the plan must remove it only if it is
    // empty.
    EXPECT_EQ(plan.EmptyFolders, std::vector<std::string>{(folder / "Skin").string()});
  }
}

TEST_F(ProgramRemovalTest, InTheDataFolderTheSettingsAndWebsiteDataAreTheLaunchers) {
  const fs::path folder = home_.DataFolder();
  InstallLauncher(folder);
  WriteFile(folder / "UpGrade.ini", "[Common]\n");
  WriteFile(folder / ".setup.lock", "");
  WriteFile(folder / "WebSession" / "cookies.sqlite", "cookies");
  // The link inside the website data is to be removed as a link. FilesBelow lists it by its own
  // path and nothing from its target.
  fs::create_directory_symlink(home_.Root(), folder / "WebSession" / "a link inside");

  const TRemovalPlan whole = PlanProgramRemoval((folder / "wgqb").string());
  EXPECT_EQ(Sorted(whole.Files), FilesBelow(folder));
  // At least two entries are needed before end()[-2] may be read.
  ASSERT_GE(whole.EmptyFolders.size(), 2u);
  // For the data folder the plan goes one level higher: the folder that holds it comes last, right
  // after the data folder itself.
  EXPECT_EQ(whole.EmptyFolders.back(), folder.parent_path().string());
  EXPECT_EQ(whole.EmptyFolders.end()[-2], folder.string());

  // One foreign file is enough to keep the data folder and its parent, yet the settings and
  // website data must still be planned.
  WriteFile(folder / "notes.txt", "mine");
  const TRemovalPlan plan = PlanProgramRemoval((folder / "wgqb").string());
  for (const fs::path& file : {folder / "UpGrade.ini", folder / "WebSession" / "cookies.sqlite",
                               folder / "WebSession" / "a link inside"}) {
    EXPECT_NE(std::find(plan.Files.begin(), plan.Files.end(), file.string()), plan.Files.end())
        << file;
  }
  // The order counts here, as the list is compared unsorted: WebSession before Skin.
  EXPECT_EQ(plan.EmptyFolders, (std::vector<std::string>{(folder / "WebSession").string(),
                                                         (folder / "Skin").string()}));
}

TEST_F(ProgramRemovalTest, FoldersOfTheUserAndOfTheSystemNeverGoWhole) {
  fs::create_directories(home_.Home() / "Downloads");
  fs::create_directories(home_.Root() / "real");
  fs::create_directory_symlink(home_.Root() / "real", home_.Root() / "linked");
  // Names a music folder that is not called Music, so Sound can be recognised only by reading this
  // configuration.
  WriteFile(home_.ConfigHome() / "user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Sound\"\n");
  fs::create_directories(home_.Home() / "Sound");
  fs::create_directories(home_.Root() / "games");
  // The pairs give a folder and whether it is protected. "linked" is protected although its target
  // "real" is not, so a link is judged by itself as well. The system paths are only asked about,
  // and nothing is written there.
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

  // All four files of the installation go, but Downloads itself is missing from the folders
  // although nothing else is in it.
  EXPECT_EQ(plan.Files.size(), 4u);
  EXPECT_EQ(plan.EmptyFolders, std::vector<std::string>{(downloads / "Skin").string()});
}

// A home folder moved elsewhere and reached through a link: the program runs
// from the real path, the user's folders are named through the link.
TEST_F(ProgramRemovalTest, AHomeReachedThroughALinkKeepsEveryUserFolder) {
  const fs::path realHome = home_.Root() / "disk" / "player";
  const fs::path linkedHome = home_.Root() / "home-link";
  fs::create_directories(realHome);
  fs::create_directory_symlink(realHome, linkedHome);
  // The environment names the home through the link, while the cases below mostly use the real
  // path. Both spellings must be recognised as the same folder.
  home_.Set("HOME", linkedHome.string());
  home_.Set("XDG_DATA_HOME", (linkedHome / ".local" / "share").string());
  home_.Set("XDG_CONFIG_HOME", (linkedHome / ".config").string());
  // $HOME stands for the linked home here, so this entry has to be expanded and then matched with
  // the real Sound folder.
  WriteFile(realHome / ".config" / "user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Sound\"\n");
  for (const char* folder : {"Downloads", "Desktop", "Sound", ".local/share/games", ".config"}) {
    fs::create_directories(realHome / folder);
  }
  // Protecting the data home does not extend to what is in it: "games" below it is an ordinary
  // folder and may go.
  const std::vector<std::pair<fs::path, bool>> cases = {
      {realHome, true},
      {realHome / "Downloads", true},
      {realHome / "Desktop", true},
      {realHome / "Sound", true},
      {realHome / ".local" / "share", true},
      {realHome / ".config", true},
      {realHome / ".local" / "share" / "games", false},
      {linkedHome / "Downloads", true},
  };
  for (const auto& [folder, isProtected] : cases) {
    EXPECT_EQ(IsProtectedFolder(folder.string()), isProtected) << folder;
  }

  InstallLauncher(realHome / "Downloads");
  // The plan has to agree with the direct checks above: Downloads stays, and only Skin is listed.
  const TRemovalPlan plan = PlanProgramRemoval((realHome / "Downloads" / "wgqb").string());
  EXPECT_EQ(plan.EmptyFolders,
            std::vector<std::string>{(realHome / "Downloads" / "Skin").string()});

  // The data folder, named through the link, is still the data folder.
  const fs::path data = realHome / ".local" / "share" / "星樂" / "wgqb";
  // The path is spelled through the real home, whereas XDG_DATA_HOME leads through the link. The
  // settings and website data belong to the launcher only if the two are seen to be one folder.
  InstallLauncher(data);
  WriteFile(data / "UpGrade.ini", "[Common]\n");
  WriteFile(data / "WebSession" / "cookies.sqlite", "cookies");
  const TRemovalPlan own = PlanProgramRemoval((data / "wgqb").string());
  EXPECT_EQ(Sorted(own.Files), FilesBelow(data));
  ASSERT_GE(own.EmptyFolders.size(), 2u);
  // The second last entry is the data folder, as in the test without a link, so its parent is
  // planned after it.
  EXPECT_EQ(own.EmptyFolders.end()[-2], data.string());
}

}  // namespace
