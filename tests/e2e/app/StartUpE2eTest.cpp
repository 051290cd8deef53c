#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/app/LauncherProcess.h"
#include "tests/support/DisplayStack.h"
#include "tests/support/DisplayStackInput.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using wgqb::testsupport::DisplayStackTest;
using wgqb::testsupport::WaitUntil;

class StartUpE2eTest : public DisplayStackTest {
 protected:
  // A copy of the built launcher in a folder of its own: the program alone,
  // or with its artwork but without its web engine module.
  fs::path CopyOfLauncher(bool withArtwork) const {
    const fs::path folder = Stack().Root() / "program";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path copy = folder / "wgqb";
    fs::copy_file(WGQB_PROGRAM, copy);
    if (withArtwork) {
      fs::copy(fs::path(WGQB_PROGRAM).parent_path() / "Skin", folder / "Skin",
               fs::copy_options::recursive);
    }
    return copy;
  }
};

// What is wrong with the copy, and how many of its windows are on screen
// with the dialog: the artwork shows before the module is loaded.
struct MissingFileCase {
  const char* name;
  bool withArtwork;
  bool unusableModule;
  std::size_t windowsShown;
};

class MissingFileTest : public StartUpE2eTest,
                        public testing::WithParamInterface<MissingFileCase> {};

TEST_P(MissingFileTest, ShowsOneErrorDialogAndExitsWithZero) {
  const fs::path program = CopyOfLauncher(GetParam().withArtwork);
  if (GetParam().unusableModule) {
    std::ofstream(program.parent_path() / "wgqb-webengine.so") << "not a module";
  }
  LauncherProcess launcher(program, {}, Stack().Root() / "wgqb.log");

  // The toolkit names the dialog before it maps it: wait for it on screen.
  const auto dialogShown = [&] {
    const auto window = Stack().Screen().FindWindow("错误");
    return window && Stack().Screen().IsMapped(*window);
  };
  ASSERT_TRUE(WaitUntil(dialogShown, 30s)) << "no dialog captioned 错误 on screen";
  const auto dialog = *Stack().Screen().FindWindow("错误");
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(Stack().Screen().FindWindows("错误").size(), 1u);
  EXPECT_EQ(VisibleWindowsOf(launcher.Pid()).size(), GetParam().windowsShown);
  EXPECT_TRUE(launcher.Running()) << "the dialog is modal: the program waits for the user";
  EXPECT_TRUE(fs::is_directory(LauncherDataFolder()));

  // The user brings the dialog to the front and presses Enter on its OK button.
  wgqb::testsupport::input::Xdotool({"windowactivate", "--sync", std::to_string(dialog)});
  wgqb::testsupport::input::PressKey("Return");

  EXPECT_EQ(launcher.WaitForExit(10s), 0);
  EXPECT_FALSE(dialogShown());
  EXPECT_TRUE(fs::is_directory(LauncherDataFolder()));
}

INSTANTIATE_TEST_SUITE_P(Files, MissingFileTest,
                         testing::Values(MissingFileCase{"Artwork", false, false, 1},
                                         MissingFileCase{"WebEngineModule", true, false, 1},
                                         MissingFileCase{"UnusableWebEngineModule", true, true, 2}),
                         [](const testing::TestParamInfo<MissingFileCase>& info) {
                           return info.param.name;
                         });

}  // namespace
