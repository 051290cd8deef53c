#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/uPublicUnit.h"
#include "platform/Application.h"
#include "tests/support/headless/HeadlessApp.h"
#include "tests/unit/core/TestHome.h"
#include "tests/unit/uninstall/RunningCopy.h"
#include "uninstall/UninstallRun.h"

namespace {

namespace fs = std::filesystem;

const std::string kTitle = "星樂霧港奇兵錄";
const std::string kConfirm = "您確定要卸載星樂霧港奇兵錄嗎？";
const std::string kRunning = "檢測到您正在運行 星樂霧港奇兵錄，您確定要強制退出並且卸載嗎？";
const std::string kDone = "卸載成功!";
// The second button, Cancel, is the default, so an unthinking Enter does not uninstall.
constexpr unsigned kQuestion = MsgBox::OkCancel | MsgBox::IconQuestion | MsgBox::DefButton2;
constexpr unsigned kExclamation = MsgBox::Ok | MsgBox::IconWarning;

std::string DesktopEntry(const fs::path& program) {
  return "[Desktop Entry]\nType=Application\nName=Game\nExec=\"" + program.string() + "\"\n";
}

class UninstallSequenceTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(runtime_);
    // Only a runtime folder closed to others is used for the script, and the tests expect the
    // script at a fixed path in it.
    fs::permissions(runtime_, fs::perms::owner_all);
    home_.Set("XDG_RUNTIME_DIR", runtime_.string());
    WriteFile(program_, "the launcher");
    WriteFile(program_.parent_path() / "Skin" / "loginback.png", "artwork");
    WriteFile(elsewhere_, "another program of the same name");

    // On the desktop and in the user's menu the file name of an entry's target decides, so these
    // entries differ in their targets and in how deep they lie.
    WriteFile(desktop_ / "launcher.desktop", DesktopEntry(program_));
    WriteFile(desktop_ / "same name elsewhere.desktop", DesktopEntry(elsewhere_));
    WriteFile(desktop_ / "deleted target.desktop", DesktopEntry(home_.Root() / "gone" / name_));
    WriteFile(desktop_ / "other program.desktop", DesktopEntry("/bin/sh"));
    WriteFile(desktop_ / "folder" / "launcher.desktop", DesktopEntry(program_));
    WriteFile(userMenu_ / "launcher.desktop", DesktopEntry(program_));
    WriteFile(userMenu_ / "folder" / "launcher.desktop", DesktopEntry(program_));
    WriteFile(userMenu_ / "星樂遊戲中心" / kTitle / "launcher.desktop", DesktopEntry(program_));
    WriteFile(userMenu_ / "星樂遊戲中心" / "其他遊戲" / "other.desktop", DesktopEntry("/bin/sh"));
    // In the system menu and in autostart the title decides: of two entries for the same program,
    // only the one named after the title is to go.
    WriteFile(systemMenu_ / (kTitle + ".desktop"), DesktopEntry(program_));
    WriteFile(systemMenu_ / "launcher.desktop", DesktopEntry(program_));
    WriteFile(autostart_ / (kTitle + ".desktop"), DesktopEntry(program_));
    WriteFile(autostart_ / "Other.desktop", DesktopEntry(program_));
    WriteFile(icons_ / "16x16" / "apps" / "wgqb.png", "icon");
    WriteFile(icons_ / "48x48" / "apps" / "wgqb.png", "icon");
    // Another program's icon keeps the 48x48 folder in use, while 16x16 holds nothing but the
    // launcher's.
    WriteFile(icons_ / "48x48" / "apps" / "other.png", "another program's icon");
    WriteFile(IniFilePath(false), "[Common]\n");
    WriteFile(IniFilePath(true), "[Common]\nLastTimeUpGradeVersion=1.0.0.5\n");
  }

  // Runs the sequence; the script is not started but recorded with what had
  // happened by then.
  void Uninstall() {
    // The number stands in for the uninstaller's process id and turns up again in the wait loop of
    // the script.
    TUninstallRun run{program_.string(), 4321, [this](const std::string& script) {
                        scripts_.push_back(script);
                        scriptText_ = ReadFile(script);
                        // Taken at the moment the script would start, since afterwards the order
                        // of box, removal and start could no longer be told.
                        boxesBeforeScript_ = app_.Backend().MessageBoxes().size();
                        iniGoneBeforeScript_ = !fs::exists(IniFilePath(false));
                      }};
    RunUninstall(run);
  }

  std::vector<std::string> Boxes() {
    std::vector<std::string> boxes;
    for (const auto& box : app_.Backend().MessageBoxes()) {
      boxes.push_back(box.Text);
    }
    return boxes;
  }

  // Every file and folder below the test's root, as paths relative to it.
  std::vector<std::string> Everything() const {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(home_.Root())) {
      paths.push_back(fs::relative(entry.path(), home_.Root()).string());
    }
    // Folders are read in no fixed order; sorted lists can be compared before and after a run.
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  // Members are initialised in the order of declaration, and the paths below are built from home_
  // and name_, so these have to stay ahead of them.
  TestHome home_;
  HeadlessApp app_;
  const fs::path runtime_ = home_.Root() / "runtime";
  // The program's name is this test's own, so that tests run side by side
  // (and a launcher that runs meanwhile) never end each other's copies.
  const std::string name_ = "wgqb-" + std::to_string(getpid());
  const fs::path program_ = home_.Root() / "games" / name_;
  // Same name as the program but in capitals and in another folder, to show that neither letter
  // case nor folder matters for a match.
  const fs::path elsewhere_ = home_.Root() / "elsewhere" / ("WGQB-" + std::to_string(getpid()));
  const fs::path desktop_ = home_.Home() / "Desktop";
  const fs::path userMenu_ = home_.DataHome() / "applications";
  const fs::path systemMenu_ = home_.SystemData() / "applications";
  const fs::path autostart_ = home_.ConfigHome() / "autostart";
  const fs::path icons_ = home_.DataHome() / "icons" / "hicolor";
  std::vector<std::string> scripts_;
  std::string scriptText_;
  std::size_t boxesBeforeScript_ = 0;
  bool iniGoneBeforeScript_ = false;
};

TEST_F(UninstallSequenceTest, DecliningTheFirstQuestionChangesNothing) {
  const auto before = Everything();
  // Cancel at the first question has to leave the list of files as it was and start no script.
  app_.Backend().ScriptMessageBoxAnswer(MsgBox::IdCancel);

  Uninstall();

  EXPECT_EQ(Boxes(), std::vector<std::string>{kConfirm});
  EXPECT_EQ(app_.Backend().MessageBoxes()[0].Caption, "卸載提示");
  EXPECT_EQ(app_.Backend().MessageBoxes()[0].Flags, kQuestion);
  EXPECT_EQ(Everything(), before);
  EXPECT_TRUE(scripts_.empty());
}

TEST_F(UninstallSequenceTest, RemovesExactlyTheLaunchersEntriesThenStartsTheScriptThenSaysSo) {
  fs::create_directories(home_.Root() / "helpers");
  RunningCopy animate(CopySleeper(home_.DataFolder(), "wgqbAnimate"));
  RunningCopy iconTips(CopySleeper(home_.Root() / "helpers", "WGQBICONTIPS"));

  Uninstall();

  EXPECT_EQ(Boxes(), (std::vector<std::string>{kConfirm, kDone}));
  EXPECT_EQ(app_.Backend().MessageBoxes()[1].Caption, "提示");
  EXPECT_EQ(app_.Backend().MessageBoxes()[1].Flags, kExclamation);
  EXPECT_TRUE(animate.KilledSoon());
  EXPECT_TRUE(iconTips.KilledSoon());

  EXPECT_FALSE(fs::exists(desktop_ / "launcher.desktop"));
  EXPECT_FALSE(fs::exists(desktop_ / "same name elsewhere.desktop"));
  EXPECT_TRUE(fs::exists(desktop_ / "deleted target.desktop"));
  EXPECT_TRUE(fs::exists(desktop_ / "other program.desktop"));
  EXPECT_TRUE(fs::exists(desktop_ / "folder" / "launcher.desktop"));
  EXPECT_FALSE(fs::exists(userMenu_ / "launcher.desktop"));
  EXPECT_TRUE(fs::exists(userMenu_ / "folder" / "launcher.desktop"));
  EXPECT_FALSE(fs::exists(userMenu_ / "星樂遊戲中心" / kTitle));
  EXPECT_TRUE(fs::exists(userMenu_ / "星樂遊戲中心" / "其他遊戲" / "other.desktop"));
  EXPECT_FALSE(fs::exists(systemMenu_ / "星樂遊戲中心")) << "made to be asked for, removed again";
  EXPECT_FALSE(fs::exists(systemMenu_ / (kTitle + ".desktop")));
  EXPECT_TRUE(fs::exists(systemMenu_ / "launcher.desktop"));
  EXPECT_FALSE(fs::exists(autostart_ / (kTitle + ".desktop")));
  EXPECT_TRUE(fs::exists(autostart_ / "Other.desktop"));
  EXPECT_FALSE(fs::exists(icons_ / "16x16")) << "held only the launcher's icon";
  EXPECT_FALSE(fs::exists(icons_ / "48x48" / "apps" / "wgqb.png"));
  EXPECT_TRUE(fs::exists(icons_ / "48x48" / "apps" / "other.png"));
  EXPECT_FALSE(fs::exists(IniFilePath(false)));
  EXPECT_TRUE(fs::exists(IniFilePath(true)));
  EXPECT_TRUE(fs::exists(program_)) << "the script removes the program once this has ended";

  ASSERT_EQ(scripts_, std::vector<std::string>{(runtime_ / "~wgqbuninstmyself.sh").string()});
  EXPECT_EQ(boxesBeforeScript_, 1u) << "the script starts before the last box";
  EXPECT_TRUE(iniGoneBeforeScript_);
  EXPECT_NE(scriptText_.find("while kill -0 4321 "), std::string::npos);
  EXPECT_NE(scriptText_.find(" '" + program_.parent_path().string() + "' 2>/dev/null\n"),
            std::string::npos)
      << "the program's folder goes once it is empty\n"
      << scriptText_;
  EXPECT_EQ(scriptText_.find("rm -r"), std::string::npos) << scriptText_;
}

TEST_F(UninstallSequenceTest, AnotherRunningCopyIsEndedOnlyWhenThePlayerAgrees) {
  fs::create_directories(home_.Root() / "other copy");
  // A process of the same name in other letter case, run from a folder that has nothing to do with
  // the program being removed.
  RunningCopy copy(CopySleeper(home_.Root() / "other copy", "WgQb-" + std::to_string(getpid())));

  // The answers are used up in order: OK to the uninstallation, then Cancel to ending the running
  // copy.
  app_.Backend().ScriptMessageBoxAnswer(MsgBox::IdOk);
  app_.Backend().ScriptMessageBoxAnswer(MsgBox::IdCancel);
  // Taken after the copy has been placed, so that its folder is part of both lists.
  const auto before = Everything();
  Uninstall();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{kConfirm, kRunning}));
  EXPECT_EQ(app_.Backend().MessageBoxes()[1].Flags, kQuestion);
  EXPECT_TRUE(copy.Runs());
  EXPECT_EQ(Everything(), before);
  EXPECT_TRUE(scripts_.empty());

  // The scripted answers are spent, and this run passes both questions. The list holds the two
  // boxes of the first run and three new ones.
  Uninstall();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{kConfirm, kRunning, kConfirm, kRunning, kDone}));
  EXPECT_TRUE(copy.KilledSoon());
  EXPECT_FALSE(fs::exists(IniFilePath(false)));
  EXPECT_EQ(scripts_.size(), 1u);
}

TEST_F(UninstallSequenceTest, AScriptThatCannotBeWrittenIsNamedAndEndsTheSequence) {
  // A folder that is not empty takes the script's path, so no file can be put in its place.
  fs::create_directories(runtime_ / "~wgqbuninstmyself.sh" / "in the way");

  Uninstall();

  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  // The message opens with the path of the script, followed by the reason.
  EXPECT_TRUE(boxes[1].starts_with((runtime_ / "~wgqbuninstmyself.sh").string() + ": "))
      << boxes[1];
  EXPECT_EQ(app_.Backend().MessageBoxes()[1].Flags, MsgBox::Ok | MsgBox::IconError);
  EXPECT_TRUE(scripts_.empty());
  // The script is written after the entries and settings are removed, so a failure here does not
  // bring them back, and no message of success follows.
  EXPECT_FALSE(fs::exists(IniFilePath(false))) << "the removals before it have happened";
}

}  // namespace
