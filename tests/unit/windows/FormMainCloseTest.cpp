#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/uPublicConfig.h"
#include "tests/unit/windows/LauncherFixture.h"
#include "windows/LoginAddresses.h"
#include "windows/uFormMain.h"

namespace {

using Strings = std::vector<std::string>;

// The game window between the launcher windows: a server choice in the login
// page opens it, and every way of closing it hands the player back to the
// login window and then the back window.
class FormMainCloseTest : public LauncherTest {
 public:
  // The hooks come last, so shows during the start are not recorded.
  FormMainCloseTest() {
    StartLauncher();
    LoginView().PageNavigates(kSite + std::string("/wg/launcher/"));
    RecordShows(*FormLogin, "login");
    RecordShows(*FormBack, "back");
  }

  // The player picks server sid in the login page.
  void PickServer(int sid) {
    ASSERT_TRUE(LoginView().PageNavigates(PlayUrl(sid)));
    Pump();
    ASSERT_NE(FormMain, nullptr);
  }
  static std::string PlayUrl(int sid) { return PlayUrlMark() + "?sid=" + std::to_string(sid); }

  // Wraps the handler already on the form. The capture copies the old handler before the
  // assignment replaces it, and the wrapper calls it after noting the name, so the form's own work
  // at show time still runs.
  void RecordShows(TForm& form, std::string name) {
    form.OnShow = [this, name, inner = form.OnShow](TComponent* s) {
      shown.push_back(name);
      if (inner) {
        inner(s);
      }
    };
  }

  HeadlessWindow& Game() { return WindowOf(*FormMain); }
  void Click(const TControl& control) {
    // The control may sit inside another one, so its origin is converted to form coordinates; 3
    // pixels further in lands inside it.
    TPoint origin = control.OriginInForm();
    Game().SimulateClick({origin.X + 3, origin.Y + 3});
  }

  void CloseByButton() { Click(FormMain->imgClose); }
  void CloseByReturnLink() { Click(FormMain->lblBackservicelist); }
  void ExitFromTheTray() {
    // The boss key comes first because it puts the window in the tray, and the menu opens from
    // that icon.
    Click(FormMain->imgBossKey);
    fakes->Icon(FormMain->Handle())->Press(TMouseButton::Right);
    Pump();
    const auto& entries = app.Backend().MenuCalls().back().Entries;
    // The size is asserted before entry 1 is read.
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_EQ(entries[1].Caption, "退出");
    app.Backend().ChooseMenuEntry(1);
  }

  Strings shown;
};

TEST_F(FormMainCloseTest, AServerChoiceOpensTheMaximisedGameWindowOnThePlayUrl) {
  PickServer(2);
  EXPECT_EQ(GamePlayUrl, PlayUrl(2));
  EXPECT_TRUE(Game().IsVisible());
  EXPECT_EQ(FormMain->WindowState(), TWindowState::Maximized);
  EXPECT_EQ(fakes->LastView()->Navigations, (Strings{PlayUrl(2)}));
  EXPECT_FALSE(WindowOf(*FormLogin).IsVisible());
  EXPECT_FALSE(WindowOf(*FormBack).IsVisible());
  EXPECT_TRUE(Game().InTaskbar());
  EXPECT_EQ(Game().Owner(), nullptr);
}

// All rounds share one launcher, so a close that left something behind would disturb the next
// round: while a game window exists, a further choice opens none.
TEST_F(FormMainCloseTest, EveryWayOfClosingShowsTheLoginWindowThenTheBackWindow) {
  struct Case {
    const char* name;
    void (FormMainCloseTest::*close)();
  };
  const Case cases[] = {
      {"close button", &FormMainCloseTest::CloseByButton},
      {"return link", &FormMainCloseTest::CloseByReturnLink},
      {"tray menu exit", &FormMainCloseTest::ExitFromTheTray},
  };
  int sid = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickServer(sid++);
    // Cleared after the game has opened, so the list holds just the shows caused by the closing,
    // one for each window.
    shown.clear();
    (this->*c.close)();
    Pump();
    EXPECT_EQ(FormMain, nullptr);
    EXPECT_EQ(shown, (Strings{"login", "back"}));
    EXPECT_TRUE(WindowOf(*FormLogin).IsVisible());
    EXPECT_TRUE(WindowOf(*FormBack).IsVisible());
    // Matters most for the tray round, where the boss key has added an icon that must go with the
    // window.
    EXPECT_EQ(fakes->TrayIcons().Count(), 0u);
  }
}

// A page whose web process ends is loaded again where it was; one that ends a
// third time within a minute of its first end closes the game window with a
// box, as the close button would.
TEST_F(FormMainCloseTest, AGamePageLostWithItsProcessComesBackUntilItIsLostThreeTimesAMinute) {
  PickServer(1);
  FakeBrowserPeer& page = *fakes->LastView();
  const std::string inGame = "http://site.test/wg/game/level2";
  page.PageLoaded(inGame);
  page.PageProcessGone(TWebProcessEnd::Crashed);
  EXPECT_EQ(page.Navigations.back(), inGame);
  page.PageProcessGone(TWebProcessEnd::ExceededMemory);
  app.Backend().Advance(60000);
  page.PageProcessGone(TWebProcessEnd::Crashed);
  page.PageProcessGone(TWebProcessEnd::Crashed);
  Pump();
  EXPECT_EQ(page.Navigations, (Strings{PlayUrl(1), inGame, inGame, inGame, inGame}))
      << "two ends, then a minute, then two more: each is loaded again";
  EXPECT_TRUE(app.Backend().MessageBoxes().empty());

  shown.clear();
  page.PageProcessGone(TWebProcessEnd::Crashed);
  EXPECT_EQ(FormMain->Frame()->embeddedwb.Peer().LocationURL(), inGame);
  Pump();
  ASSERT_EQ(app.Backend().MessageBoxes().size(), 1u);
  EXPECT_EQ(app.Backend().MessageBoxes().back().Text,
            "遊戲頁面已停止運作，請返回伺務器列表重新進入遊戲。");
  EXPECT_EQ(app.Backend().MessageBoxes().back().Caption, "星樂霧港奇兵錄");
  EXPECT_EQ(FormMain, nullptr);
  EXPECT_EQ(shown, (Strings{"login", "back"}));
}

// The game page that was never anywhere but the play URL comes back there.
TEST_F(FormMainCloseTest, APageLostBeforeItLoadedComesBackOnThePlayUrl) {
  PickServer(3);
  FakeBrowserPeer& page = *fakes->LastView();
  page.PageProcessGone(TWebProcessEnd::Crashed);
  EXPECT_EQ(page.Navigations, (Strings{PlayUrl(3), PlayUrl(3)}));
}

}  // namespace
