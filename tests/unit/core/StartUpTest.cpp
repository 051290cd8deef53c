/*
 * Runs the launcher's start-up against a headless backend and checks the exit code, the open forms
 * and the message boxes it recorded. Each case sets the command line first, since the mode is read
 * from it, then calls RunProgram and inspects the backend. Whether the artwork exists beside the
 * test executable decides how far a start gets, so the fixture creates and removes it. TestHome
 * keeps settings and data in a temporary folder.
 */
#include "app/StartUp.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "core/uPublicConfig.h"
#include "core/uPublicUnit.h"
#include "platform/Application.h"
#include "platform/Messages.h"
#include "tests/support/headless/HeadlessApp.h"
#include "tests/unit/core/TestHome.h"

namespace {

namespace fs = std::filesystem;

struct ModeCase {
  // Without the program path, which the test puts in front; the first entry here is therefore
  // argument 1.
  std::vector<std::string> arguments;
  bool uninstall;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
  for (const std::string& argument : c.arguments) {
    *out << "\"" << argument << "\" ";
  }
}

class IsUninstallModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(IsUninstallModeTest, LooksOnlyAtArgumentOne) {
  std::vector<std::string> commandLine = {"/opt/wgqb/wgqb"};
  commandLine.insert(commandLine.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  SetCommandLine(commandLine);
  EXPECT_EQ(IsUninstallMode(), GetParam().uninstall);
}

// The argument must match as a whole, in any letter case and with its slash: "/uninstx", "/uninst
// " with a trailing space and "-uninst" all fail. Later arguments neither trigger the mode nor
// prevent it.
INSTANTIATE_TEST_SUITE_P(CommandLines, IsUninstallModeTest,
                         testing::Values(ModeCase{{}, false}, ModeCase{{"/uninst"}, true},
                                         ModeCase{{"/UNINST"}, true}, ModeCase{{"/UnInSt"}, true},
                                         ModeCase{{"/uninst", "x"}, true},
                                         ModeCase{{"x", "/uninst"}, false},
                                         ModeCase{{"/uninstx"}, false},
                                         ModeCase{{"/uninst "}, false}, ModeCase{{"uninst"}, false},
                                         ModeCase{{"-uninst"}, false},
                                         ModeCase{{"/autorun"}, false}, ModeCase{{""}, false}));

// The test program sits in a folder of its own, so the artwork beside it is
// the test's to create and remove.
class StartUpTest : public testing::Test {
 protected:
  static fs::path Artwork() { return SkinImagePath(); }
  // Removes the whole Skin folder first, which also clears a directory standing under the
  // artwork's name. The bytes written are no real image; the resource check accepts them because a
  // regular file is there.
  static void SetArtwork(bool present) {
    fs::remove_all(fs::path(Artwork()).parent_path());
    if (present) {
      WriteFile(Artwork(), "png");
    }
  }
  // The artwork lies beside the test program and not in the temporary home, so the cleanup in
  // TestHome does not reach it.
  void TearDown() override { SetArtwork(false); }

  TestHome home_;
};

// The whole start as the program entry runs it, in the modes that create no
// window: settings first, then the application object and the mode. The
// uninstaller is declined at its first question, so it changes nothing.
TEST_F(StartUpTest, ModesWithoutWindowEndWithCodeZeroAndTheDataFolder) {
  const std::string missing = "您的资源缺失，请下载新的程序或联系tolu9客服，谢谢！";
  const std::string confirm = "您確定要卸載星樂霧港奇兵錄嗎？";
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string box;
    std::string caption;
    unsigned flags;
  };
  // DefButton2 preselects the second button, Cancel, so pressing Enter by reflex does not
  // uninstall.
  const unsigned question = MsgBox::OkCancel | MsgBox::IconQuestion | MsgBox::DefButton2;
  const Case cases[] = {
      {"launcher", {}, missing, "错误", MsgBox::IconError | MsgBox::Ok},
      {"autorun switch", {"/autorun"}, missing, "错误", MsgBox::IconError | MsgBox::Ok},
      {"uninstall", {"/uninst"}, confirm, "卸載提示", question},
      {"uninstall in capitals", {"/UNINST"}, confirm, "卸載提示", question},
      {"uninstall switch as argument 2",
       {"/autorun", "/uninst"},
       missing,
       "错误",
       MsgBox::IconError | MsgBox::Ok},
  };
  // Without artwork the launcher modes stop at the missing-resources box, which keeps them from
  // opening a window.
  SetArtwork(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case left, so the data folder found after the run was created by
    // this start.
    fs::remove_all(home_.DataHome());
    // A new application and backend for each case, so boxes do not add up and exactly one is
    // expected.
    HeadlessApp app;
    app.Backend().ScriptMessageBoxAnswer(MsgBox::IdCancel);
    std::vector<std::string> commandLine = {ExecutablePath()};
    commandLine.insert(commandLine.end(), c.arguments.begin(), c.arguments.end());
    // Has to be set before RunProgram, which chooses between launcher and uninstaller by argument
    // 1.
    SetCommandLine(commandLine);
    LoadLanderConfig();

    EXPECT_EQ(RunProgram(), 0);

    EXPECT_TRUE(fs::is_directory(home_.DataFolder()));
    EXPECT_TRUE(Application().Forms().empty());
    EXPECT_TRUE(Application().MainFormOnTaskBar());
    const auto& boxes = app.Backend().MessageBoxes();
    // ASSERT rather than EXPECT, because boxes[0] is read next and an empty list must end the test
    // here.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, c.box);
    EXPECT_EQ(boxes[0].Caption, c.caption);
    EXPECT_EQ(boxes[0].Flags, c.flags);
  }
}

TEST_F(StartUpTest, CheckResourcesLooksBesideTheExecutable) {
  HeadlessApp app;
  const fs::path before = fs::current_path();
  fs::current_path(home_.Root());
  // A decoy in the current folder: the check must still fail, as nothing lies beside the
  // executable yet.
  WriteFile(home_.Root() / "Skin" / "loginback.png", "png");
  EXPECT_FALSE(CheckResources());
  // Creates a directory where the image file should be; existing is not enough, it must be a file.
  fs::create_directories(Artwork());
  EXPECT_FALSE(CheckResources()) << "a folder of the artwork's name";
  SetArtwork(true);
  EXPECT_TRUE(CheckResources());
  fs::current_path(before);
  // One box for each of the two failed checks and none for the successful one.
  EXPECT_EQ(app.Backend().MessageBoxes().size(), 2u);
}

// A copy of the program without its web engine module tells the player which
// file is missing and ends, instead of showing the artwork and then nothing.
TEST_F(StartUpTest, AMissingBackendFileIsNamedInOneBoxAndNoWindowOpens) {
  // This path is never created, so RunProgram finds the module missing in both cases.
  const fs::path module = home_.Root() / "wgqb-webengine.so";
  struct Case {
    const char* name;
    bool artwork;
    std::string expectedText;
  };
  // With the artwork present, the box adds the module's path on a second line. With both missing,
  // the artwork is reported alone, in the plain text and still in a single box.
  const Case cases[] = {
      {"artwork there", true,
       "您的资源缺失，请下载新的程序或联系tolu9客服，谢谢！\n" + module.string()},
      {"artwork missing too", false, "您的资源缺失，请下载新的程序或联系tolu9客服，谢谢！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetArtwork(c.artwork);
    HeadlessApp app;
    SetCommandLine({ExecutablePath()});

    EXPECT_EQ(RunProgram({module.string()}), 0);

    EXPECT_TRUE(Application().Forms().empty());
    const auto& boxes = app.Backend().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, c.expectedText);
    EXPECT_EQ(boxes[0].Caption, "错误");
    EXPECT_EQ(boxes[0].Flags, MsgBox::IconError | MsgBox::Ok);
  }
}

}  // namespace
