/*
 * Drives the settings menu of the game window through the headless backend. A click on the
 * settings image makes the backend record a menu call; the tests read its position, captions and
 * check marks there, choose an entry, and then look at the session start entry, the ini file, the
 * message boxes or the fake browser for the effect. Each test begins with neither a session start
 * entry nor a settings file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/IniFile.h"
#include "core/uPublicUnit.h"
#include "platform/Utf8Path.h"
#include "tests/unit/windows/FormMainFixture.h"

namespace {

class SettingsMenuTest : public FormMainTest {
 protected:
  SettingsMenuTest() {
    RemoveAutoRun(kTitle);
    std::filesystem::remove(PathFromUtf8(IniFilePath(false)));
  }
  ~SettingsMenuTest() override { RemoveAutoRun(kTitle); }

  // Searches the menu opened last, so one must have been opened. A missing caption throws, which
  // fails the test instead of handing back a made-up entry.
  const TMenuEntry& OpenMenuEntry(const std::string& caption) {
    const std::vector<TMenuEntry>& entries = app.Backend().MenuCalls().back().Entries;
    for (const TMenuEntry& entry : entries) {
      if (entry.Caption == caption) {
        return entry;
      }
    }
    throw std::runtime_error("no menu entry " + caption);
  }
  // Opens the ini file anew on each call and so sees what the window has written; an absent key
  // reads as "".
  static std::string ManualAutoRun() {
    return TIniFile(IniFilePath(false)).ReadString("Operate", "ManualAutoRun", "");
  }
};

// Both cases put the menu 210 pixels left of the window's right edge: 1366 - 210 = 1156 maximised,
// 170 + 1026 - 210 = 986 restored.
TEST_F(SettingsMenuTest, OpensUnderTheButton25PixelsBelowItsTop) {
  struct Case {
    const char* name;
    bool restored;
    TPoint screen;
  };
  // Maximised on a 1366 wide screen the corner is client point (1156, 27);
  // restored, the window sits at (170, 2) and is 1026 wide.
  const Case cases[] = {
      {"maximised", false, {1156, 27}},
      {"restored", true, {170 + 1026 - 210, 2 + 27}},
  };
  TFormMain& game = OpenGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.restored) {
      // The window opens maximised and this click restores it, so the restored case has to come
      // second.
      Click(game.imgMax);
    }
    Click(game.imgSetting);
    ASSERT_FALSE(app.Backend().MenuCalls().empty());
    EXPECT_EQ(app.Backend().MenuCalls().back().Screen, c.screen);
    EXPECT_EQ(OpenMenuCaptions(), (std::vector<std::string>{"刷新", "清理緩存", "開機啓動"}));
    app.Backend().ChooseMenuEntry(-1);
  }
}

TEST_F(SettingsMenuTest, StartWithTheSessionTogglesAndRecordsTheManualChoice) {
  TFormMain& game = OpenGame();
  Click(game.imgSetting);
  EXPECT_FALSE(OpenMenuEntry("開機啓動").Checked);
  ChooseMenuEntry("開機啓動");
  EXPECT_TRUE(IsAutoRunSet());
  EXPECT_EQ(ManualAutoRun(), "1");

  // Set back to "0" so that the "1" read below can only come from switching the entry off: the key
  // records that the player chose, not what was chosen.
  TIniFile(IniFilePath(false)).WriteString("Operate", "ManualAutoRun", "0");
  Click(game.imgSetting);
  EXPECT_TRUE(OpenMenuEntry("開機啓動").Checked);
  ChooseMenuEntry("開機啓動");
  EXPECT_FALSE(IsAutoRunSet());
  EXPECT_EQ(ManualAutoRun(), "1");

  Click(game.imgSetting);
  EXPECT_FALSE(OpenMenuEntry("開機啓動").Checked);
}

// The entry is added and removed without the window's part, so a check mark remembered from an
// earlier opening would fail here.
TEST_F(SettingsMenuTest, CheckMarkFollowsTheSessionEntryEachTimeTheMenuOpens) {
  TFormMain& game = OpenGame();
  AddAutoRun(kTitle);
  Click(game.imgSetting);
  EXPECT_TRUE(OpenMenuEntry("開機啓動").Checked);
  app.Backend().ChooseMenuEntry(-1);
  RemoveAutoRun(kTitle);
  Click(game.imgSetting);
  EXPECT_FALSE(OpenMenuEntry("開機啓動").Checked);
}

TEST_F(SettingsMenuTest, ClearCacheTellsThePlayerAtOnceAndClearsOnAWorker) {
  TFormMain& game = OpenGame();
  Click(game.imgSetting);
  ChooseMenuEntry("清理緩存");
  ASSERT_EQ(app.Backend().MessageBoxes().size(), 1u);
  const TMessageBoxRequest& box = app.Backend().MessageBoxes()[0];
  EXPECT_EQ(box.Text, "緩存清除完畢！");
  EXPECT_EQ(box.Caption, kTitle);
  EXPECT_EQ(box.Flags, MsgBox::Ok);
  EXPECT_TRUE(app.Backend().PumpUntil([&] { return fakes->Clears == 1; }));
}

// Three clears are asked for before the close, and all three must still be carried out though
// FormMain is already null.
TEST_F(SettingsMenuTest, ClearingGoesOnWhenTheWindowClosesMeanwhile) {
  TFormMain& game = OpenGame();
  for (int i = 0; i < 3; ++i) {
    Click(game.imgSetting);
    ChooseMenuEntry("清理緩存");
  }
  game.Close();
  Pump();
  EXPECT_EQ(FormMain, nullptr);
  EXPECT_TRUE(app.Backend().PumpUntil([&] { return fakes->Clears == 3; }));
  EXPECT_EQ(app.Backend().MessageBoxes().size(), 3u);
}

TEST_F(SettingsMenuTest, RefreshReloadsTheGamePage) {
  TFormMain& game = OpenGame();
  Click(game.imgSetting);
  ChooseMenuEntry("刷新");
  EXPECT_EQ(Page().Refreshes, 1);
  // The one navigation is the page's first load; a refresh must not add a second.
  EXPECT_EQ(Page().Navigations.size(), 1u);
}

}  // namespace
