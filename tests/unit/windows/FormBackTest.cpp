/*
 * Runs the launcher's back window against a headless backend and checks its artwork, its ties to
 * the login window, its place in the notification area and a start with "/autorun". Most tests
 * call StartLauncher first and then work through the globals FormBack and FormLogin, which the
 * launcher fills in, while `app` and `fakes` stand for the platform. Simulated input and messages
 * go in, Pump lets queued work run and Advance moves the clock for timers, so their order decides
 * which state an expectation sees. Settings, arguments, artwork files and display scale have to be
 * in place before StartLauncher.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/uPublicUnit.h"
#include "platform/Messages.h"
#include "tests/unit/windows/LauncherFixture.h"
#include "windows/LayeredImage.h"

namespace {

class FormBackTest : public LauncherTest {
 protected:
  // The hide command is a system command with the value 0. Minimize and Close arrive through the
  // same message with other values and keep their usual effect.
  void SendHideCommand() { Application().SendMessage(FormBack->Handle(), Msg::SysCommand, 0, 0); }
  // Null means that the back window has no icon at the moment, which is how the tests recognise a
  // removed icon. Check for null before pressing it.
  FakeTrayIconPeer* BackIcon() { return fakes->Icon(FormBack->Handle()); }
  // Dereferences both globals, so it may be called only once the login window exists.
  bool BothVisible() { return WindowOf(*FormBack).IsVisible() && WindowOf(*FormLogin).IsVisible(); }
};

TEST_F(FormBackTest, CreationShowsTheArtworkAtItsOwnSizeAndTheLoginWindowOverIt) {
  StartLauncher();
  HeadlessWindow& back = WindowOf(*FormBack);
  EXPECT_EQ(Application().MainForm(), FormBack);
  EXPECT_EQ(Application().Title(), "星樂霧港奇兵錄");
  EXPECT_EQ(back.Caption(), "星樂霧港奇兵錄");
  EXPECT_TRUE(back.Borderless());
  // Masking leaves other style bits free to change, and comparing with the full pair demands both
  // bits; a plain truth test would pass with one of them.
  EXPECT_EQ(back.Style() & (WindowStyle::MinimizeBox | WindowStyle::SysMenu),
            WindowStyle::MinimizeBox | WindowStyle::SysMenu);
  EXPECT_TRUE(back.ExStyle() & ExStyle::Layered);
  ASSERT_NE(back.LayeredPicture(), nullptr);
  EXPECT_EQ(back.LayeredAlpha(), 255);
  EXPECT_EQ(FormBack->Width(), kArtworkWidth);
  EXPECT_EQ(FormBack->Height(), kArtworkHeight);
  EXPECT_TRUE(back.InTaskbar());
  EXPECT_FALSE(FormBack->IsBarIcon());

  ASSERT_NE(FormLogin, nullptr);
  EXPECT_EQ(FormLogin->Width(), 1024);
  EXPECT_EQ(FormLogin->Height(), 768);
  EXPECT_TRUE(BothVisible());
  EXPECT_EQ(WindowOf(*FormLogin).Owner(), &back) << "no taskbar entry, above the back window";
  EXPECT_FALSE(WindowOf(*FormLogin).InTaskbar());
}

TEST_F(FormBackTest, TheLoginWindowAndItsWebViewWaitUntilTheArtworkIsOnScreen) {
  Application().CreateForm<TFormBack>();
  HeadlessWindow& back = WindowOf(*FormBack);
  // The hold has to be set between creation and the first Show, which is why this test creates the
  // form itself instead of calling StartLauncher.
  back.HoldPresentation(true);
  FormBack->Show();
  Pump();
  EXPECT_TRUE(back.IsVisible());
  // The back window already counts as visible here, so visibility alone must not create the login
  // window; that waits for the presentation released below.
  EXPECT_EQ(FormLogin, nullptr);
  EXPECT_TRUE(fakes->Views().empty());

  back.HoldPresentation(false);
  Pump();
  ASSERT_NE(FormLogin, nullptr);
  EXPECT_EQ(fakes->Views().size(), 1u);
  EXPECT_TRUE(BothVisible());
}

// A web engine that cannot be loaded leaves the launcher nothing to show
// beyond its artwork: the player is told why, and it ends.
TEST_F(FormBackTest, AWebEngineThatCannotBeLoadedIsToldInOneBoxAndEndsTheApplication) {
  // Overrides nothing, so the base class's own answers stand for an engine that cannot be loaded.
  // It has to be installed before StartLauncher, which creates the login window.
  class TNoWebEngine : public INativeChildFactory {};
  app.Backend().SetNativeChildFactory(std::make_unique<TNoWebEngine>());
  StartLauncher();

  EXPECT_EQ(FormLogin, nullptr);
  const auto& boxes = app.Backend().MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].Text.starts_with("您的资源缺失，请下载新的程序或联系tolu9客服，谢谢！\n"))
      << boxes[0].Text;
  // Something must follow the fixed text, namely the reason; its wording is left open.
  EXPECT_GT(boxes[0].Text.size(),
            std::string("您的资源缺失，请下载新的程序或联系tolu9客服，谢谢！\n").size());
  EXPECT_EQ(boxes[0].Caption, "错误");
  EXPECT_EQ(boxes[0].Flags, MsgBox::IconError | MsgBox::Ok);
  EXPECT_TRUE(Application().Terminated());
}

TEST_F(FormBackTest, AnUnreadableArtworkLeavesTheWindowWithoutVisibleContent) {
  WriteUnreadableArtwork();
  StartLauncher();
  HeadlessWindow& back = WindowOf(*FormBack);
  // With no artwork to take a size from, the window falls back to 1024 x 768. It still gets a
  // picture, but the centre point (512, 384) is fully transparent.
  EXPECT_EQ(FormBack->Width(), 1024);
  EXPECT_EQ(FormBack->Height(), 768);
  ASSERT_NE(back.LayeredPicture(), nullptr);
  EXPECT_EQ(back.AlphaAt(512, 384), 0);
}

// A scaled display shows the artwork at twice the resolution when it lies
// beside the artwork; the window's size and shape stay those of the artwork
// itself, and a display at scale 1 shows the artwork as before.
TEST_F(FormBackTest, OnAScaledDisplayTheArtworkAtTwiceTheResolutionBesideItGoesToTheWindow) {
  WriteArtwork2x(2 * kArtworkWidth, 2 * kArtworkHeight);
  app.Backend().SetDeviceScale(2);
  StartLauncher();
  HeadlessWindow& back = WindowOf(*FormBack);
  ASSERT_NE(back.LayeredPicture2x(), nullptr);
  EXPECT_EQ(back.LayeredPicture2x()->Width(), 2 * kArtworkWidth);
  EXPECT_EQ(back.LayeredPicture2x()->Height(), 2 * kArtworkHeight);
  EXPECT_EQ(back.LayeredPicture()->Width(), kArtworkWidth);
  EXPECT_EQ(FormBack->Width(), kArtworkWidth);

  app.Backend().SetDeviceScale(1);
  // The scale is taken into account when the image is shown, so the same paths are passed again
  // after the change.
  ShowLayeredImage(*FormBack, SkinImagePath(), SkinImage2xPath(), 100);
  // Removed after the call on purpose: the file was still there while the image was shown, so the
  // missing 2x picture below follows from scale 1 and not from a missing file.
  std::filesystem::remove(SkinImage2xPath());
  EXPECT_EQ(back.LayeredPicture2x(), nullptr);
  EXPECT_EQ(back.LayeredPicture()->Width(), kArtworkWidth);
}

TEST_F(FormBackTest, AMissingOrUnfitArtworkAtTwiceTheResolutionLeavesTheArtworkAlone) {
  app.Backend().SetDeviceScale(2);
  StartLauncher();
  const std::string folder = std::filesystem::path(SkinImagePath()).parent_path().string();
  // Three different reasons to refuse the second picture: no such file, a size that is not twice
  // the artwork's, and a settings file in place of an image.
  const std::string unfit[] = {
      folder + "/none@2x.png",
      SkinImagePath(),  // the artwork's own size
      IniFilePath(false),
  };
  for (const std::string& path2x : unfit) {
    ShowLayeredImage(*FormBack, SkinImagePath(), path2x, 100);
    HeadlessWindow& back = WindowOf(*FormBack);
    EXPECT_EQ(back.LayeredPicture2x(), nullptr) << path2x;
    ASSERT_NE(back.LayeredPicture(), nullptr) << path2x;
    EXPECT_EQ(FormBack->Width(), kArtworkWidth) << path2x;
    EXPECT_GT(back.AlphaAt(400, 300), 0) << path2x;
  }
}

TEST_F(FormBackTest, ShowingAgainCreatesNoSecondLoginWindow) {
  StartLauncher();
  TFormLogin* first = FormLogin;
  FormLogin->Hide();
  FormBack->Hide();
  // Showing the back window alone has to bring back the login window too, although that was hidden
  // by a call of its own.
  FormBack->Show();
  EXPECT_EQ(FormLogin, first);
  EXPECT_TRUE(BothVisible());
  // Comparing the pointer would not reveal a second form that FormLogin does not point to; the
  // count of forms does.
  EXPECT_EQ(Application().Forms().size(), 2u);
}

TEST_F(FormBackTest, TheLoginWindowIsOverTheBackWindowAfterEveryShow) {
  StartLauncher();
  // The stacking list runs from bottom to top, so the window with the higher index lies above the
  // other.
  auto loginAbove = [this] {
    const auto& stacking = app.Backend().Stacking();
    auto position = [&](const TForm& form) {
      return std::find(stacking.begin(), stacking.end(), &WindowOf(form)) - stacking.begin();
    };
    return position(*FormLogin) > position(*FormBack);
  };
  EXPECT_TRUE(loginAbove());
  // A game starts and ends: the game window shows the login window, then the back window.
  FormLogin->Hide();
  FormBack->Hide();
  // This order is the hard one: the back window is shown last and must still not end up over the
  // login window.
  FormLogin->Show();
  FormBack->Show();
  EXPECT_TRUE(BothVisible());
  EXPECT_TRUE(loginAbove());
}

// 50 percent gives 127.5 and becomes 128, while 30 percent gives 76.5 and becomes 76, since a half
// goes to the even neighbour. Values outside 0 to 100, here -1 and 101, give the opaque 255.
TEST(ConstantAlphaTest, PercentTimes255RoundedHalfToEven) {
  const std::pair<int, int> cases[] = {{100, 255}, {50, 128}, {30, 76},  {0, 0},    {1, 3},
                                       {10, 26},   {90, 230}, {-1, 255}, {101, 255}};
  for (auto [percent, alpha] : cases) {
    EXPECT_EQ(ConstantAlphaOf(percent), alpha) << percent;
  }
}

TEST_F(FormBackTest, EveryMoveOfTheBackWindowCarriesTheLoginWindow) {
  StartLauncher();
  FormBack->SetBounds(40, 30, FormBack->Width(), FormBack->Height());
  EXPECT_EQ(FormLogin->WindowRect().TopLeft(), (TPoint{40, 30}));
  // The first move came from the program through SetBounds, this one is reported by the window
  // system. Both must reach the login window, also with a negative coordinate.
  WindowOf(*FormBack).SimulateMoved({-10, 7});
  EXPECT_EQ(FormLogin->WindowRect().TopLeft(), (TPoint{-10, 7}));
  EXPECT_EQ(FormLogin->Width(), 1024);
}

TEST_F(FormBackTest, AnyMouseButtonOnTheArtworkDragsTheBackWindow) {
  StartLauncher();
  for (TMouseButton button : {TMouseButton::Left, TMouseButton::Right, TMouseButton::Middle}) {
    // Moves the login window away from the back window first, so that the press has something to
    // put right.
    FormLogin->SetBounds(300, 200, 1024, 768);
    // The counter keeps growing through the loop, so each round compares with its own starting
    // value.
    int drags = WindowOf(*FormBack).MoveDrags();
    WindowOf(*FormBack).SimulateMouseDown(button, {20, 20});
    EXPECT_EQ(WindowOf(*FormBack).MoveDrags(), drags + 1);
    EXPECT_EQ(FormLogin->WindowRect().TopLeft(), FormBack->WindowRect().TopLeft());
    EXPECT_EQ(app.Backend().Stacking().back(), &WindowOf(*FormLogin));
    EXPECT_FALSE(WindowOf(*FormBack).Capture());
    WindowOf(*FormBack).SimulateMouseUp(button, {20, 20});
  }
}

TEST_F(FormBackTest, TheHideCommandGoesToTheNotificationAreaWithOneIcon) {
  StartLauncher();
  SendHideCommand();
  HeadlessWindow& back = WindowOf(*FormBack);
  EXPECT_FALSE(back.IsVisible());
  EXPECT_FALSE(WindowOf(*FormLogin).IsVisible());
  EXPECT_EQ(FormBack->WindowState(), TWindowState::Minimized);
  EXPECT_TRUE(back.ExStyle() & ExStyle::ToolWindow);
  EXPECT_FALSE(back.ExStyle() & ExStyle::AppWindow);
  EXPECT_TRUE(FormBack->IsBarIcon());
  ASSERT_NE(BackIcon(), nullptr);
  EXPECT_EQ(BackIcon()->Tip, "左鍵雙擊彈出或右鍵");

  // The launcher is already in the notification area now; repeating the command must not add a
  // second icon.
  SendHideCommand();
  EXPECT_EQ(fakes->TrayIcons().Count(), 1u);
}

TEST_F(FormBackTest, OtherSystemCommandsKeepTheirDefaultMeaning) {
  StartLauncher();
  // An ordinary minimise gives the same WindowState as the hide command. IsBarIcon is what tells
  // the two apart.
  Application().SendMessage(FormBack->Handle(), Msg::SysCommand, SysCmd::Minimize, 0);
  EXPECT_EQ(FormBack->WindowState(), TWindowState::Minimized);
  EXPECT_FALSE(FormBack->IsBarIcon());
  Application().SendMessage(FormBack->Handle(), Msg::SysCommand, SysCmd::Close, 0);
  EXPECT_TRUE(Application().Terminated());
}

TEST_F(FormBackTest, ALeftPressOnTheIconOrOpenRestoresBothWindows) {
  StartLauncher();
  // The second round hides the launcher again after a restore, so it also shows that hiding and
  // restoring can be repeated.
  for (bool fromMenu : {false, true}) {
    SCOPED_TRACE(fromMenu ? "menu" : "icon");
    SendHideCommand();
    int foreground = WindowOf(*FormBack).ForegroundCalls();
    if (fromMenu) {
      BackIcon()->Press(TMouseButton::Right);
      Pump();
      ASSERT_FALSE(app.Backend().MenuCalls().empty());
      // Entry 0 is the menu's "打开"; the menu must have come up through Pump before an entry can be
      // chosen.
      app.Backend().ChooseMenuEntry(0);
    } else {
      BackIcon()->Press(TMouseButton::Left);
    }
    Pump();
    EXPECT_TRUE(BothVisible());
    EXPECT_EQ(BackIcon(), nullptr);
    EXPECT_FALSE(FormBack->IsBarIcon());
    EXPECT_EQ(FormBack->WindowState(), TWindowState::Normal);
    HeadlessWindow& back = WindowOf(*FormBack);
    EXPECT_TRUE(back.ExStyle() & ExStyle::AppWindow);
    EXPECT_FALSE(back.ExStyle() & ExStyle::ToolWindow);
    EXPECT_EQ(back.ForegroundCalls(), foreground + 1);
    EXPECT_GE(back.ActiveCalls(), 1);
  }
}

TEST_F(FormBackTest, ARightPressOpensTheMenuAtTheCursorAndExitEndsTheApplication) {
  StartLauncher();
  SendHideCommand();
  app.Backend().SetCursorPos({1200, 750});
  BackIcon()->Press(TMouseButton::Right);
  // The middle button must do nothing: the single menu call expected below belongs to the right
  // press before it.
  BackIcon()->Press(TMouseButton::Middle);
  Pump();
  ASSERT_EQ(app.Backend().MenuCalls().size(), 1u);
  const auto& menu = app.Backend().MenuCalls().back();
  EXPECT_EQ(menu.Screen, (TPoint{1200, 750}));
  ASSERT_EQ(menu.Entries.size(), 2u);
  EXPECT_EQ(menu.Entries[0].Caption, "打开");
  EXPECT_EQ(menu.Entries[1].Caption, "退出");
  EXPECT_FALSE(WindowOf(*FormBack).IsVisible()) << "the menu does not show the window";

  app.Backend().ChooseMenuEntry(1);
  Pump();
  EXPECT_TRUE(Application().Terminated());
}

// Holds the command line arguments given to the launcher and whether the start ends in the
// notification area.
struct AutorunCase {
  std::vector<std::string> arguments;
  bool hides;
};

// GoogleTest finds this overload through the type's namespace and uses it to name a failing case;
// without it the parameter would be printed as raw bytes.
void PrintTo(const AutorunCase& c, std::ostream* os) {
  *os << "arguments:";
  for (const std::string& argument : c.arguments) {
    *os << " " << argument;
  }
}

class CheckMinsizeAfterCloseTest : public FormBackTest,
                                   public ::testing::WithParamInterface<AutorunCase> {};

TEST_P(CheckMinsizeAfterCloseTest, OnlyTheAutorunSwitchStartsInTheNotificationArea) {
  Configure({}, GetParam().arguments);
  StartLauncher();
  // 20 ms is past the 10 ms delayed hide, so the final state is compared.
  app.Backend().Advance(20);
  EXPECT_EQ(FormBack->IsBarIcon(), GetParam().hides);
  EXPECT_EQ(WindowOf(*FormBack).IsVisible(), !GetParam().hides);
  EXPECT_EQ(WindowOf(*FormLogin).IsVisible(), !GetParam().hides);
}

// The first argument must be exactly "/autorun", in lower case. An exact "/setuprun" directly
// after it cancels the hide, but in capitals or in third place it has no effect.
INSTANTIATE_TEST_SUITE_P(CommandLines, CheckMinsizeAfterCloseTest,
                         ::testing::Values(AutorunCase{{}, false}, AutorunCase{{"/autorun"}, true},
                                           AutorunCase{{"/Autorun"}, false},
                                           AutorunCase{{"x", "/autorun"}, false},
                                           AutorunCase{{"/autorun", "/setuprun"}, false},
                                           AutorunCase{{"/autorun", "/SETUPRUN"}, true},
                                           AutorunCase{{"/autorun", "x", "/setuprun"}, true}));

TEST_F(FormBackTest, AnAutorunStartEndsInTheTrayAndTheDelayedHideRunsOut) {
  Configure({}, {"/autorun"});
  StartLauncher();
  // The launcher is hidden before the clock moves; the delayed hide that fires at 10 ms finds it
  // so and leaves no timer running.
  EXPECT_FALSE(WindowOf(*FormBack).IsVisible());
  EXPECT_FALSE(WindowOf(*FormLogin).IsVisible());
  ASSERT_NE(BackIcon(), nullptr);
  app.Backend().Advance(10);
  EXPECT_FALSE(WindowOf(*FormBack).IsVisible());
  EXPECT_EQ(app.Backend().ActiveTimers(), 0u);
}

TEST_F(FormBackTest, ARestoreWithinTheDelayCancelsTheDelayedHide) {
  Configure({}, {"/autorun"});
  StartLauncher();
  // Restoring at 5 ms comes before the hide is due at 10 ms. The 20 ms that follow pass that
  // moment, so a timer left running would hide the windows again.
  app.Backend().Advance(5);
  BackIcon()->Press(TMouseButton::Left);
  Pump();
  app.Backend().Advance(20);
  EXPECT_TRUE(BothVisible());
}

TEST_F(FormBackTest, TheDelayedHideRunsOnlyOnce) {
  Configure({}, {"/autorun"});
  StartLauncher();
  app.Backend().Advance(20);
  BackIcon()->Press(TMouseButton::Left);
  Pump();
  // After the delayed hide has run, a later Show must not arm it again, or a launcher started with
  // "/autorun" would vanish whenever it is shown.
  FormBack->Hide();
  FormBack->Show();
  app.Backend().Advance(20);
  EXPECT_TRUE(BothVisible());
  EXPECT_FALSE(FormBack->IsBarIcon());
}

}  // namespace
