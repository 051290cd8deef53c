/*
 * Drives the game window through the fixture and checks its geometry, title bar, tray icon and
 * ways of closing. Most tests open the window, which starts maximised, simulate input on the
 * headless window, pump the message loop where work may be pending, and compare the form's state
 * with what the fake backend recorded. Tests with a table of cases either bring the window back to
 * its starting state or close it and pump before the next case. The global FormMain names the
 * window opened last, and the fixture's helpers act on that one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Fpu.h"
#include "platform/Messages.h"
#include "tests/unit/windows/FormMainFixture.h"
#include "windows/GameWindowLayout.h"

namespace {

TRect BoundsOf(const TControl& control) {
  return control.BoundsRect();
}

TEST_F(FormMainTest, CreationMaximisesAnOwnTaskbarWindowOverTheWorkAreaAndLoadsThePlayUrl) {
  TFormMain& game = OpenGame();

  EXPECT_EQ(Window().Caption(), kTitle);
  EXPECT_TRUE(Window().Borderless());
  EXPECT_TRUE(Window().HasIcon());
  // Compared with the mask itself, so all of its bits must be set and not just one of them.
  EXPECT_EQ(Window().Style() & 0xB0000u, 0xB0000u);
  EXPECT_NE(Window().ExStyle() & ExStyle::AppWindow, 0u);
  EXPECT_EQ(Window().Owner(), nullptr);
  EXPECT_TRUE(Window().InTaskbar());
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_EQ(game.Color(), 0x004E8395u);

  EXPECT_EQ(game.WindowState(), TWindowState::Maximized);
  EXPECT_EQ(BoundsOf(game), (TRect{0, 0, 1366, 728}));
  EXPECT_TRUE(game.imgMax.Check());
  // The panel is 4 px wider than the 1366 px client area and starts at -2, so it sticks out 2 px
  // on either side. Its height is 728 - 30 = 698, which from y = 31 ends at 729, one pixel below
  // the window's bottom.
  EXPECT_EQ(BoundsOf(game.Panel1), TRect::FromSize(-2, 31, 1370, 698));
  EXPECT_EQ(BoundsOf(*game.Frame()), TRect::FromSize(0, 0, 1370, 698));
  ASSERT_EQ(Window().NativeChildren().size(), 1u);
  const HeadlessWindow::ChildPlacement& view = Window().NativeChildren().begin()->second;
  // The frame sits at (0, 0) in the panel, so the native view has the panel's own bounds within
  // the window.
  EXPECT_EQ(view.Bounds, TRect::FromSize(-2, 31, 1370, 698));
  EXPECT_TRUE(view.Visible);
  EXPECT_EQ(game.lblBackservicelist.Caption(), "【返回伺務器列表】");
  // Bit 6 of the control word is reserved and always reads as set.
  EXPECT_EQ(FpuControlWord() & ~0x40, 0x133F);

  // Exactly one navigation: the play URL is loaded once on creation, with nothing before or after
  // it.
  EXPECT_EQ(Page().Navigations, (std::vector<std::string>{kPlayUrl}));
  const TBrowserSettings& settings = Page().Settings;
  EXPECT_TRUE(settings.Silent);
  EXPECT_TRUE(settings.UserInterfaceOptions.DontUseScrollBars);
  EXPECT_FALSE(settings.UserInterfaceOptions.DisableTextSelect);
  EXPECT_TRUE(settings.DisabledPopupMenus.rcmAll);
  EXPECT_EQ(settings.DisableCtrlShortcuts, "N");
}

TEST_F(FormMainTest, ButtonsKeepTheirDistanceFromTheRightEdge) {
  TFormMain& game = OpenGame();
  struct Case {
    const TSQButton& button;
    int rightGap;
    int width;
    int height;
  };
  // The gap is what remains between a button's right edge and the form's. For imgClose on the
  // maximised window, 1366 - 2 - 34 puts its left edge at 1330; on the restored one, 1026 - 2 - 34
  // puts it at 990.
  const Case cases[] = {
      {game.imgSetting, 155, 55, 24}, {game.imgBossKey, 92, 29, 24}, {game.imgMin, 65, 26, 24},
      {game.imgMax, 37, 27, 24},      {game.imgClose, 2, 34, 26},
  };
  // Maximised comes first because the window opens that way; the one click on imgMax then restores
  // it for the second round.
  for (bool restored : {false, true}) {
    if (restored) {
      Click(game.imgMax);
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(restored ? "restored" : "maximised");
      EXPECT_EQ(game.Width() - c.button.Left() - c.button.Width(), c.rightGap);
      EXPECT_EQ(c.button.Top(), 2);
      EXPECT_EQ(c.button.Width(), c.width);
      EXPECT_EQ(c.button.Height(), c.height);
    }
  }
}

// Where the maximised window goes with the taskbar at each edge of a
// 1366 x 768 screen. At the bottom the rule is the screen width at (0, 0)
// with the taskbar's height taken off; elsewhere it is the screen less the
// taskbar's band.
TEST_F(FormMainTest, MaximisedSizeFollowsTheTaskbarRectangle) {
  struct Case {
    const char* name;
    TRect workArea;
    TRect expected;
  };
  const Case cases[] = {
      {"bottom", {0, 0, 1366, 728}, {0, 0, 1366, 728}},
      {"none", {0, 0, 1366, 768}, {0, 0, 1366, 768}},
      {"top", {0, 30, 1366, 768}, {0, 30, 1366, 768}},
      {"left", {60, 0, 1366, 768}, {60, 0, 1366, 768}},
      {"right", {0, 0, 1306, 768}, {0, 0, 1306, 768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRect screen{0, 0, 1366, 768};
    // The work area has to be set before the window is created, because the form takes its
    // maximised bounds from it as it opens.
    app.Backend().SetScreen(screen, c.workArea);
    // The layout function is checked alone first, so a failure here points to the arithmetic and
    // one below to the form.
    EXPECT_EQ(game_layout::MaximizedRect(screen, Application().TaskbarRect()), c.expected);
    TFormMain& game = OpenGame();
    EXPECT_EQ(BoundsOf(game), c.expected);
    game.Close();
    // Closing finishes in the message loop; without the pump the next case would open beside a
    // window still on its way out.
    Pump();
  }
}

TEST_F(FormMainTest, RestoreCentresA1026By717WindowTwoPixelsFromTheTop) {
  struct Case {
    int screenWidth;
    int left;
  };
  // Halves go to the even neighbour.
  const Case cases[] = {{1366, 170}, {1365, 170}, {1367, 170}, {1369, 172},
                        {1024, -1},  {1920, 447}, {1023, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    EXPECT_EQ(game_layout::CenteredLeft(c.screenWidth, 1026), c.left);
    app.Backend().SetScreen({0, 0, c.screenWidth, 768}, {0, 0, c.screenWidth, 728});
    TFormMain& game = OpenGame();
    // The window opens maximised, so this click restores it.
    Click(game.imgMax);
    EXPECT_EQ(game.WindowState(), TWindowState::Normal);
    EXPECT_FALSE(game.imgMax.Check());
    EXPECT_EQ(BoundsOf(game), TRect::FromSize(c.left, 2, 1026, 717));
    // The same margins as when maximised: 1026 + 4 wide and 717 - 30 high.
    EXPECT_EQ(BoundsOf(game.Panel1), TRect::FromSize(-2, 31, 1030, 687));
    game.Close();
    Pump();
  }
}

TEST_F(FormMainTest, MaximiseButtonAndDoubleClicksOnTheTitleToggleMaximisedAndRestored) {
  TFormMain& game = OpenGame();
  // The label's width follows the page title, so it is given a text before its case double-clicks
  // 2 px inside it.
  Page().PageTitle("霧港");
  struct Case {
    const char* name;
    const TControl* control;
    bool doubleClick;
  };
  const Case cases[] = {
      {"maximise button", &game.imgMax, false},
      {"title picture", &game.imgTitleLeft, true},
      {"logo", &game.imglogo, true},
      {"page title", &game.lblwebtitle, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each control is used twice, first to restore and then to maximise, so a case ends in the
    // state the next one starts from.
    for (TWindowState expected : {TWindowState::Normal, TWindowState::Maximized}) {
      // The title picture is hit at a fixed point instead of near its corner. At x = 600 the point
      // lies inside both the restored width of 1026 and the maximised one of 1366.
      TPoint at = c.control == &game.imgTitleLeft ? TPoint{600, 15} : PointIn(*c.control);
      if (c.doubleClick) {
        Window().SimulateDoubleClick(TMouseButton::Left, at);
        // The double click gets its own release, so no pressed button is carried into the next
        // step.
        Window().SimulateMouseUp(TMouseButton::Left, at);
      } else {
        Window().SimulateClick(at);
      }
      EXPECT_EQ(game.WindowState(), expected);
      EXPECT_EQ(game.imgMax.Check(), expected == TWindowState::Maximized);
      const TRect expectedBounds = expected == TWindowState::Maximized
                                       ? TRect{0, 0, 1366, 728}
                                       : TRect::FromSize(170, 2, 1026, 717);
      EXPECT_EQ(BoundsOf(game), expectedBounds);
    }
  }
}

TEST_F(FormMainTest, ContentPanelCoversThePageBorderAfterEveryResize) {
  TFormMain& game = OpenGame();
  // The last size is barely taller than the 30 px taken off: 400 x 40 leaves a panel of 404 x 10,
  // still with a positive height.
  for (TSize size : {TSize{800, 600}, TSize{1200, 333}, TSize{400, 40}}) {
    Window().SimulateResized(size);
    EXPECT_EQ(BoundsOf(game.Panel1), TRect::FromSize(-2, 31, size.Width + 4, size.Height - 30));
  }
}

TEST_F(FormMainTest, MinimiseButtonMinimises) {
  TFormMain& game = OpenGame();
  Click(game.imgMin);
  EXPECT_EQ(game.WindowState(), TWindowState::Minimized);
  // The form's own state and the native window's are checked apart, since one could change without
  // the other.
  EXPECT_EQ(Window().State(), TWindowState::Minimized);
}

TEST_F(FormMainTest, TitleDragsOnlyWithTheLeftButtonAlone) {
  TFormMain& game = OpenGame();
  // Restores the window, so the drags are tried at its normal size.
  Click(game.imgMax);
  struct Case {
    const char* name;
    TShiftState shift;
    int drags;
  };
  const Case cases[] = {
      {"left alone", TShift::Left, 1},
      {"with shift", TShift::Left | TShift::Shift, 0},
      {"with ctrl", TShift::Left | TShift::Ctrl, 0},
      {"with alt", TShift::Left | TShift::Alt, 0},
      {"both buttons", TShift::Left | TShift::Right, 0},
      {"right alone", TShift::Right, 0},
      {"no button", TShiftState{}, 0},
  };
  const TPoint at{600, 15};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int before = Window().MoveDrags();
    // The button passed is the left one in every case, even "right alone"; only the shift state
    // differs, so that state is what has to decide about the drag.
    Window().SimulateMouseDown(TMouseButton::Left, at, c.shift);
    Window().SimulateMouseMove({at.X + 5, at.Y}, c.shift);
    Window().SimulateMouseUp(TMouseButton::Left, at, c.shift);
    // The counter runs on across cases, hence the difference from the value taken before the
    // press.
    EXPECT_EQ(Window().MoveDrags() - before, c.drags);
  }
}

TEST_F(FormMainTest, ReturnLinkUnderlinesWhileThePointerIsOverIt) {
  TFormMain& game = OpenGame();
  TPoint at = PointIn(game.lblBackservicelist);
  Window().SimulateMouseMove(at);
  EXPECT_TRUE(game.lblBackservicelist.Font().Style().Contains(TFontStyle::Underline));
  // The point is on the title bar, away from the link, so the pointer leaves the label and the
  // underline has to go.
  Window().SimulateMouseMove({600, 15});
  EXPECT_TRUE(game.lblBackservicelist.Font().Style().IsEmpty());
  // Checked after the pointer has left: the hand cursor is a fixed property of the label and not
  // set on hover.
  EXPECT_EQ(game.lblBackservicelist.Cursor(), TCursor::HandPoint);
}

TEST_F(FormMainTest, BossKeyHidesToOneTrayIconAndALeftPressShowsWithoutActivating) {
  TFormMain& game = OpenGame();
  Click(game.imgBossKey);
  EXPECT_FALSE(Window().IsVisible());
  EXPECT_FALSE(game.Visible());
  ASSERT_EQ(TrayIconCount(), 1);
  ASSERT_NE(TrayIcon(), nullptr);
  EXPECT_EQ(TrayIcon()->Tip, "單擊左鍵或右鍵");

  // The hide command again (from the system) keeps one icon.
  Application().SendMessage(game.Handle(), Msg::SysCommand, 0, 0);
  EXPECT_EQ(TrayIconCount(), 1);

  // Read after hiding, so that only activations caused by the tray press would show.
  int activations = Window().ActiveCalls();
  TrayIcon()->Press(TMouseButton::Left);
  Pump();
  EXPECT_EQ(TrayIconCount(), 0);
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_EQ(Window().ShowCalls().back(), ShowCmd::ShowNA);
  EXPECT_EQ(Window().ActiveCalls(), activations);
  // Hiding and showing again must not lose the maximised state.
  EXPECT_EQ(game.WindowState(), TWindowState::Maximized);
}

// The global names the latest game window, or none once it is gone; the tray
// of an older window must still act on that window.
TEST_F(FormMainTest, TheTrayIconBelongsToItsOwnWindowWhateverWindowTheGlobalNames) {
  TFormMain& older = OpenGame();
  TFormMain& newer = OpenGame();
  ASSERT_EQ(FormMain, &newer);
  // Window() follows the global, which names the newer window by now, so the older one's headless
  // window is fetched directly.
  HeadlessWindow& olderWindow = HeadlessApp::WindowOf(older);
  olderWindow.SimulateClick(PointIn(older.imgBossKey));
  EXPECT_FALSE(olderWindow.IsVisible());
  ASSERT_NE(fakes->Icon(older.Handle()), nullptr);
  EXPECT_EQ(fakes->Icon(newer.Handle()), nullptr);

  newer.Close();
  Pump();
  // The global becomes null although the older window still exists, so from here on its tray icon
  // has to work without the global.
  ASSERT_EQ(FormMain, nullptr);
  fakes->Icon(older.Handle())->Press(TMouseButton::Left);
  Pump();
  EXPECT_TRUE(olderWindow.IsVisible());
  EXPECT_EQ(TrayIconCount(), 0);

  // Hides the older window again to try the other way out: the menu's exit entry must close this
  // window while the global is null.
  olderWindow.SimulateClick(PointIn(older.imgBossKey));
  fakes->Icon(older.Handle())->Press(TMouseButton::Right);
  Pump();
  ChooseMenuEntry("退出");
  Pump();
  EXPECT_EQ(TrayIconCount(), 0);
  EXPECT_FALSE(Application().OwnsForm(older));
}

TEST_F(FormMainTest, RightPressOnTheTrayIconOpensItsMenuAtTheCursorAndTheWindowStaysHidden) {
  TFormMain& game = OpenGame();
  Click(game.imgBossKey);
  app.Backend().SetCursorPos({1300, 750});
  // The count is taken after hiding, so the check below sees just the calls made by the right
  // press.
  int foregrounds = Window().ForegroundCalls();
  TrayIcon()->Press(TMouseButton::Right);
  Pump();
  ASSERT_FALSE(app.Backend().MenuCalls().empty());
  EXPECT_EQ(app.Backend().MenuCalls().back().Screen, (TPoint{1300, 750}));
  EXPECT_EQ(OpenMenuCaptions(), (std::vector<std::string>{"打开", "退出"}));
  // On Windows a tray menu closes on a click elsewhere only if its window was brought to the
  // foreground first. The window does this while still hidden.
  EXPECT_EQ(Window().ForegroundCalls(), foregrounds + 1);
  EXPECT_FALSE(Window().IsVisible());
  // Opening the menu leaves the icon in place; it goes once the window is shown again.
  EXPECT_EQ(TrayIconCount(), 1);

  ChooseMenuEntry("打开");
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_EQ(Window().ShowCalls().back(), ShowCmd::ShowNA);
  EXPECT_EQ(TrayIconCount(), 0);
}

TEST_F(FormMainTest, OtherSystemCommandsReachTheSystem) {
  TFormMain& game = OpenGame();
  // Command 0 hides the window to the tray; a minimise command must pass through and leave the
  // window visible, minimised and without an icon.
  Application().SendMessage(game.Handle(), Msg::SysCommand, SysCmd::Minimize, 0);
  EXPECT_EQ(game.WindowState(), TWindowState::Minimized);
  EXPECT_EQ(TrayIconCount(), 0);
  EXPECT_TRUE(Window().IsVisible());
}

// Every way of closing frees the window and its frame, and the page is sent
// to "about:blank" (stopped first when it is loading) before the frame goes.
TEST_F(FormMainTest, ClosingFreesTheWindowAfterSendingThePageToAboutBlank) {
  struct Case {
    const char* name;
    bool busy;
    bool backToList;
    // A plain function pointer, so the lambdas can capture nothing and get the fixture and the
    // form as arguments.
    void (*close)(FormMainTest&, TFormMain&);
  };
  const Case cases[] = {
      {"close button", false, true,
       [](FormMainTest& t, TFormMain& game) { t.Click(game.imgClose); }},
      {"return link", true, true,
       [](FormMainTest& t, TFormMain& game) { t.Click(game.lblBackservicelist); }},
      {"tray menu exit", false, false,
       [](FormMainTest& t, TFormMain& game) {
         t.Click(game.imgBossKey);
         t.TrayIcon()->Press(TMouseButton::Right);
         t.Pump();
         t.ChooseMenuEntry("退出");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The factory collects logs over its whole life, so they are cleared to leave this case with a
    // single entry.
    fakes->FreedViews.clear();
    TFormMain& game = OpenGame();
    // Page() is the view created last, so the flag can be set only after OpenGame.
    Page().IsBusy = c.busy;
    bool backToList = false;
    // The flag must be read while the form still exists, so the handler is wrapped. The capture
    // copies the old handler before the assignment replaces it, and calling it keeps the form's
    // own close behaviour.
    game.OnClose = [&, inner = game.OnClose](TComponent* s, TCloseAction& action) {
      backToList = game.IsBackServiceList();
      inner(s, action);
    };
    c.close(*this, game);
    Pump();
    EXPECT_EQ(FormMain, nullptr);
    EXPECT_EQ(Application().Forms().size(), 0u);
    EXPECT_EQ(backToList, c.backToList);
    EXPECT_EQ(TrayIconCount(), 0);
    ASSERT_EQ(fakes->FreedViews.size(), 1u);
    // For the return link, the busy case, this builds: navigate to the play URL, stop, navigate to
    // about:blank. The other two have no stop.
    std::vector<std::string> expected = {std::string("navigate ") + kPlayUrl};
    if (c.busy) {
      expected.push_back("stop");
    }
    expected.push_back("navigate about:blank");
    EXPECT_EQ(fakes->FreedViews[0], expected);
  }
}

}  // namespace
