/*
 * Drives TForm through the headless application and checks both the form's own state and what its
 * native window was told. Most expectations compare a form's bounds, visibility or state with the
 * HeadlessWindow behind it, or read a log that EventForm fills from its events and messages.
 * Posted messages and deferred frees take effect when app.Pump() runs, so tests about freeing pump
 * before they look. The first form made with CreateForm becomes the main form; NewForm makes
 * further ones. A separate test covers the floating-point control word, which has no form at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/Fpu.h"
#include "platform/Picture.h"
#include "tests/support/headless/HeadlessApp.h"

namespace {

using Log = std::vector<std::string>;

// A form that logs its events and the window messages the system sends it.
class EventForm : public TForm {
 public:
  // The handlers are installed while the form is being constructed, so even the creation event is
  // caught. They capture this and write through a reference, so the log must still exist when the
  // form is destroyed.
  explicit EventForm(Log& log) : log_(log) {
    OnCreate = [this](TComponent*) { log_.push_back("create"); };
    OnShow = [this](TComponent*) { log_.push_back("show"); };
    OnHide = [this](TComponent*) { log_.push_back("hide"); };
    OnDestroy = [this](TComponent*) { log_.push_back("destroy"); };
    OnResize = [this](TComponent*) {
      log_.push_back("resize " + std::to_string(Width()) + "x" + std::to_string(Height()));
    };
    // The position is read from the message itself, x and y packed in LParam, whereas the resize
    // entry asks the form for its size.
    SetMessageHandler(Msg::Move, [this](TMessage& m) {
      log_.push_back("move " + std::to_string(LParamX(m.LParam)) + "," +
                     std::to_string(LParamY(m.LParam)));
    });
  }
  // Read each time the form closes, so a test may change it after HandleClose().
  TCloseAction closeAction = TCloseAction::Hide;
  // Installs the close handler separately, so that tests which do not call it run with no OnClose
  // set.
  void HandleClose() {
    OnClose = [this](TComponent*, TCloseAction& action) {
      log_.push_back("close");
      // The action is passed by reference; what is stored here decides what the form does once the
      // handler returns.
      action = closeAction;
    };
  }

 private:
  Log& log_;
};

// A form whose window belongs to no other window of the application.
class DesktopForm : public TForm {
 protected:
  void CreateParams(TCreateParams& params) override {
    // Asks for a taskbar entry explicitly and takes the desktop as parent, where a plain form made
    // by NewForm is owned by the main form's window.
    params.ExStyle |= ExStyle::AppWindow;
    params.WndParent = TWindowParent::Desktop;
  }
};

class FormTest : public ::testing::Test {
 protected:
  Log log;  // outlives the forms, which log their destruction
  // Declared after the log and therefore destroyed before it, as members go in reverse order.
  HeadlessApp app;
};

TEST_F(FormTest, EventsComeInTheirOrderFromCreationToDestruction) {
  auto& form = Application().NewForm<EventForm>(log);
  form.SetBounds(10, 20, 300, 200);
  form.Show();
  // Showing a form that is already visible must add nothing: the expected log holds a single
  // "show".
  form.Show();
  form.Hide();
  Application().FreeForm(form);
  EXPECT_EQ(log, (Log{"create", "move 10,20", "resize 300x200", "show", "hide", "destroy"}));
}

TEST_F(FormTest, HandlesAreNonZeroDistinctAndNeverOneApart) {
  auto& a = Application().NewForm<TForm>();
  auto& b = Application().NewForm<TForm>();
  EXPECT_NE(a.Handle(), 0u);
  EXPECT_NE(a.Handle(), b.Handle());
  // With handles at multiples of 4, the value just below one can never be another form's handle,
  // so looking it up must find nothing.
  EXPECT_EQ(a.Handle() % 4, 0u);
  EXPECT_EQ(Application().FindTarget(a.Handle() - 1), nullptr);
}

TEST_F(FormTest, CloseActionsHideFreeMinimizeOrNothing) {
  struct Case {
    TCloseAction action;
    bool visibleAfter;
    bool existsAfter;
    TWindowState state;
  };
  // The visibleAfter value of the Free case is not compared, since the form's state is read just
  // for the cases where it survives.
  for (const Case& c : {Case{TCloseAction::Hide, false, true, TWindowState::Normal},
                        Case{TCloseAction::Free, true, false, TWindowState::Normal},
                        Case{TCloseAction::Minimize, true, true, TWindowState::Minimized},
                        Case{TCloseAction::None, true, true, TWindowState::Normal}}) {
    // Forms that survive a round stay with the application and share this log, so each round
    // starts it afresh.
    log.clear();
    auto& form = Application().NewForm<EventForm>(log);
    form.HandleClose();
    form.closeAction = c.action;
    form.Show();
    form.Close();
    if (c.existsAfter) {
      EXPECT_EQ(form.Visible(), c.visibleAfter);
      EXPECT_EQ(form.WindowState(), c.state);
    }
    // Freeing is deferred, so the queue has to run before ownership and the final "destroy" entry
    // can be checked.
    app.Pump();
    EXPECT_EQ(Application().OwnsForm(form), c.existsAfter);
    EXPECT_NE(std::find(log.begin(), log.end(), "close"), log.end());
    // Compares two truths: "destroy" is the last entry exactly when the form was to be freed.
    EXPECT_EQ(log.back() == "destroy", !c.existsAfter);
  }
}

TEST_F(FormTest, FreeActionFreesOnlyAfterTheCurrentHandlerReturns) {
  auto& form = Application().NewForm<EventForm>(log);
  form.HandleClose();
  form.closeAction = TCloseAction::Free;
  // Closes the form from inside one of its own message handlers. If Close() destroyed the form at
  // once, the rest of this handler would run on a dead object; the entry logged after it shows
  // that the form is still alive there.
  form.SetMessageHandler(Msg::User, [&](TMessage&) {
    form.Close();
    log.push_back("still here");
  });
  Application().PostMessage(form.Handle(), Msg::User, 0, 0);
  app.Pump();
  // There is no "show" entry because the form was never shown, yet Close() still raises OnClose.
  EXPECT_EQ(log, (Log{"create", "close", "still here", "destroy"}));
}

TEST_F(FormTest, ClosingTheMainFormEndsTheApplication) {
  // CreateForm rather than NewForm, because closing ends the application only for the main form.
  auto& main = Application().CreateForm<EventForm>(log);
  main.Show();
  HeadlessApp::WindowOf(main).SimulateCloseRequest();
  EXPECT_TRUE(Application().Terminated());
  EXPECT_TRUE(Application().OwnsForm(main)) << "forms go when the loop returns";
}

TEST_F(FormTest, FirstShowCentresOnTheScreenOnce) {
  // The second rectangle is the work area, 40 pixels shorter than the screen.
  app.Backend().SetScreen({0, 0, 1366, 768}, {0, 0, 1366, 728});
  auto& form = Application().NewForm<TForm>();
  form.SetBounds(0, 0, 1024, 768);
  form.SetPosition(TPosition::ScreenCenter);
  form.Show();
  // Centring uses the whole screen: (1366 - 1024) / 2 = 171 and (768 - 768) / 2 = 0. The work
  // area's height would have given (728 - 768) / 2 = -20.
  EXPECT_EQ(form.BoundsRect(), TRect::FromSize(171, 0, 1024, 768));
  EXPECT_EQ(HeadlessApp::WindowOf(form).Bounds(), form.BoundsRect());
  form.Hide();
  form.SetBounds(5, 5, 1024, 768);
  form.Show();
  // The position chosen after the first show is kept: a second centring would have put Left() back
  // at 171.
  EXPECT_EQ(form.Left(), 5);
}

TEST_F(FormTest, MoveSystemCommandReleasesTheCaptureThenStartsTheWindowManagersMove) {
  auto& form = Application().NewForm<TForm>();
  form.SetBounds(0, 0, 200, 100);
  form.OnMouseDown = [&](TComponent*, TMouseButton, TShiftState, int, int) {
    // The press has already captured the mouse by the time the handler runs, so the handler gives
    // the capture up before it asks for the move.
    EXPECT_TRUE(HeadlessApp::WindowOf(form).Capture());
    Application().ReleaseCapture();
    form.Perform(Msg::SysCommand, 0xF011, 0);
  };
  form.Show();
  HeadlessWindow& window = HeadlessApp::WindowOf(form);
  window.SimulateMouseDown(TMouseButton::Left, {50, 50});
  EXPECT_EQ(window.MoveDrags(), 1);
  EXPECT_FALSE(window.Capture());
}

// The form answers the hit test itself and so decides which presses become resize drags. Presses
// on an edge are consumed by the drag; a press elsewhere arrives as OnMouseDown.
TEST_F(FormTest, EdgeHitTestsStartResizeDragsAndOtherResultsReachTheForm) {
  auto& form = Application().NewForm<TForm>();
  form.SetBounds(100, 100, 200, 100);
  form.SetMessageHandler(Msg::NcHitTest, [&](TMessage& m) {
    // The default runs first to fill in Result, which then stands for points away from the edges.
    form.DefWindowProc(m);
    int x = LParamX(m.LParam);
    int y = LParamY(m.LParam);
    // The message carries screen coordinates, hence the form's Left() and Top(). The corner is
    // tested first because its 6-pixel square overlaps both 4-pixel edge strips; tested later, its
    // outermost pixels would resize one side only.
    if (x >= form.Left() + form.Width() - 6 && y >= form.Top() + form.Height() - 6) {
      m.Result = HitTest::BottomRight;
    } else if (x >= form.Left() + form.Width() - 4) {
      m.Result = HitTest::Right;
    } else if (y >= form.Top() + form.Height() - 4) {
      m.Result = HitTest::Bottom;
    }
  });
  int formPresses = 0;
  form.OnMouseDown = [&](TComponent*, TMouseButton, TShiftState, int, int) { ++formPresses; };
  form.Show();
  HeadlessWindow& window = HeadlessApp::WindowOf(form);

  // With the form at (100, 100) this is screen point (295, 195), past the corner limits 294 and
  // 194. The next press is at x 297, past 296, for the right edge, and the third at y 197, past
  // 196, for the bottom. The fourth meets no limit.
  window.SimulateMouseDown(TMouseButton::Left, {195, 95});
  window.SimulateMouseDown(TMouseButton::Left, {197, 10});
  window.SimulateMouseDown(TMouseButton::Left, {10, 97});
  window.SimulateMouseDown(TMouseButton::Left, {10, 10});
  window.SimulateMouseUp(TMouseButton::Left, {10, 10});

  EXPECT_EQ(window.ResizeDrags(), (std::vector<int>{17, 11, 15}));
  EXPECT_EQ(formPresses, 1);
  // Screen x is 298, in the right strip, so hovering there shows the horizontal resize cursor.
  window.SimulateMouseMove({198, 50});
  EXPECT_EQ(window.Cursor(), TCursor::SizeWE);
}

TEST_F(FormTest, SystemCommandsWithoutAHandlerDoTheirDefault) {
  auto& form = Application().NewForm<EventForm>(log);
  form.HandleClose();
  // With this action the final close command raises OnClose but leaves the form in place.
  form.closeAction = TCloseAction::None;
  form.Show();
  form.Perform(Msg::SysCommand, SysCmd::Minimize, 0);
  EXPECT_EQ(form.WindowState(), TWindowState::Minimized);
  form.Perform(Msg::SysCommand, 0, 0);
  EXPECT_EQ(form.WindowState(), TWindowState::Minimized) << "code 0 has no default";
  form.Perform(Msg::SysCommand, SysCmd::Close, 0);
  EXPECT_EQ(log.back(), "close");
}

TEST_F(FormTest, MaximizingAsksForTheMaximizedGeometryAndRestoringGivesTheOldBoundsBack) {
  app.Backend().SetScreen({0, 0, 1366, 768}, {0, 0, 1366, 728});
  auto& form = Application().NewForm<TForm>();
  form.SetBounds(10, 10, 400, 300);
  // The handler receives a pointer to the proposed geometry in LParam, already filled with the
  // 1366 x 728 work area, and edits it in place. Lowering the height to 700 shows that the edited
  // values are the ones applied.
  form.SetMessageHandler(Msg::GetMinMaxInfo, [](TMessage& m) {
    auto* info = reinterpret_cast<TMinMaxInfo*>(m.LParam);
    EXPECT_EQ(info->MaxSize, (TPoint{1366, 728}));
    info->MaxSize = {1366, 700};
    info->MaxPosition = {0, 0};
  });
  form.SetWindowState(TWindowState::Maximized);
  EXPECT_EQ(form.BoundsRect(), TRect::FromSize(0, 0, 1366, 700));
  EXPECT_EQ(HeadlessApp::WindowOf(form).State(), TWindowState::Maximized);
  // The bounds from before maximizing must have been remembered, as the maximized ones replaced
  // what BoundsRect() returns.
  form.SetWindowState(TWindowState::Normal);
  EXPECT_EQ(form.BoundsRect(), TRect::FromSize(10, 10, 400, 300));
}

TEST_F(FormTest, StylesReachTheWindowAndDecideTheTaskbarEntry) {
  // Made first and through CreateForm, so it is the main form whose window owns the plain form
  // below.
  auto& main = Application().CreateForm<TForm>();
  auto& owned = Application().NewForm<TForm>();
  auto& desktop = Application().NewForm<DesktopForm>();
  HeadlessWindow& mainWindow = HeadlessApp::WindowOf(main);

  EXPECT_EQ(HeadlessApp::WindowOf(owned).Owner(), main.Peer());
  EXPECT_FALSE(HeadlessApp::WindowOf(owned).InTaskbar());
  EXPECT_EQ(HeadlessApp::WindowOf(desktop).Owner(), nullptr);
  EXPECT_TRUE(HeadlessApp::WindowOf(desktop).InTaskbar());
  EXPECT_TRUE(mainWindow.InTaskbar());

  main.SetWindowLong(WindowLong::Style, main.GetWindowLong(WindowLong::Style) |
                                            WindowStyle::MinimizeBox | WindowStyle::SysMenu);
  // The mask covers both style bits just added, so the comparison fails if either is lost on the
  // way to the window.
  EXPECT_EQ(mainWindow.Style() & 0xA0000u, 0xA0000u);
  // The original extended style is read once and both changes below start from it, so the second
  // does not inherit the ToolWindow bit from the first.
  std::uint32_t ex = main.GetWindowLong(WindowLong::ExStyle);
  main.SetWindowLong(WindowLong::ExStyle, (ex | ExStyle::ToolWindow) & ~ExStyle::AppWindow);
  EXPECT_FALSE(mainWindow.InTaskbar());
  main.SetWindowLong(WindowLong::ExStyle, (ex | ExStyle::AppWindow) & ~ExStyle::ToolWindow);
  EXPECT_TRUE(mainWindow.InTaskbar());
}

TEST_F(FormTest, LayeredWindowTakesItsPicturesSizeAndShowsAlphaTimesOpacity) {
  auto& form = Application().NewForm<TForm>();
  form.SetBounds(40, 50, 1024, 768);
  TBitmap picture(120, 80);
  // Red at half alpha, premultiplied.
  for (int y = 0; y < 80; ++y) {
    std::fill(picture.ScanLine(y), picture.ScanLine(y) + 120, 0x80800000u);
  }

  // Refused while the style is absent; the same call is repeated below once the style is set.
  EXPECT_FALSE(form.UpdateLayeredWindow(picture, 255)) << "needs the layered style";
  form.SetWindowLong(WindowLong::ExStyle,
                     form.GetWindowLong(WindowLong::ExStyle) | ExStyle::Layered);
  ASSERT_TRUE(form.UpdateLayeredWindow(picture, 128));

  // The window keeps its top-left corner and shrinks from 1024 x 768 to the picture's 120 x 80.
  EXPECT_EQ(form.BoundsRect(), TRect::FromSize(40, 50, 120, 80));
  HeadlessWindow& window = HeadlessApp::WindowOf(form);
  EXPECT_EQ(window.Bounds(), form.BoundsRect());
  EXPECT_EQ(window.LayeredAlpha(), 128);
  // The picture's alpha is scaled by the window's opacity: 128 * 128 / 255 is about 64.
  EXPECT_NEAR(window.AlphaAt(10, 10), 64, 1);
  // The stored red is 0x80 because it is premultiplied; the colour read back has the alpha divided
  // out and is full red again.
  EXPECT_EQ(window.PixelAt(10, 10), clRed);
}

TEST_F(FormTest, ColourKeyAndStayOnTopReachTheWindow) {
  auto& form = Application().NewForm<TForm>();
  form.SetTransparentColorValue(0x1A7085);
  form.SetTransparentColor(true);
  form.SetFormStyle(TFormStyle::StayOnTop);
  HeadlessWindow& window = HeadlessApp::WindowOf(form);
  EXPECT_TRUE(window.ColorKeyEnabled());
  EXPECT_EQ(window.ColorKey(), 0x1A7085u);
  EXPECT_TRUE(window.StayOnTop());
}

TEST_F(FormTest, SetWindowPosMovesRaisesAndShowsAsAsked) {
  auto& form = Application().NewForm<EventForm>(log);
  auto& other = Application().NewForm<TForm>();
  form.SetBounds(0, 0, 100, 100);
  form.Show();
  other.Show();
  log.clear();

  // NoSize makes the two zero sizes count for nothing, so the form stays 100 x 100 and no resize
  // is logged. The other form was shown later and lay above, so ending last in the stacking order
  // proves the raise.
  form.SetWindowPos(WindowPos::InsertAfter::Top, 30, 40, 0, 0, WindowPos::NoSize);
  EXPECT_EQ(form.BoundsRect(), TRect::FromSize(30, 40, 100, 100));
  EXPECT_EQ(app.Backend().Stacking().back(), form.Peer());
  EXPECT_EQ(log, (Log{"move 30,40"}));

  form.Hide();
  // NoZOrder wins over the TopMost argument, and ShowWindow combined with NoActivate becomes a
  // show command that does not activate.
  form.SetWindowPos(
      WindowPos::InsertAfter::TopMost, 1, 2, 0, 0,
      WindowPos::NoSize | WindowPos::NoZOrder | WindowPos::NoActivate | WindowPos::ShowWindow);
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(HeadlessApp::WindowOf(form).ShowCalls().back(), ShowCmd::ShowNA);
  EXPECT_FALSE(HeadlessApp::WindowOf(form).StayOnTop()) << "no z-order change asked";
}

TEST_F(FormTest, ShowWindowCommandsShowHideAndActivateOrNot) {
  auto& form = Application().NewForm<TForm>();
  // The native window can be looked up before the form has ever been shown.
  HeadlessWindow& window = HeadlessApp::WindowOf(form);
  form.ShowWindow(ShowCmd::ShowNA);
  EXPECT_TRUE(window.IsVisible());
  EXPECT_FALSE(form.Active());
  form.ShowWindow(ShowCmd::Hide);
  EXPECT_FALSE(window.IsVisible());
  EXPECT_FALSE(form.Visible());
  form.ShowWindow(ShowCmd::ShowNormal);
  EXPECT_TRUE(form.Active());
  EXPECT_EQ(Application().ActiveForm(), &form);
}

TEST_F(FormTest, ClientAlignmentFillsTheWorkArea) {
  app.Backend().SetScreen({0, 0, 1366, 768}, {0, 0, 1366, 728});
  auto& form = Application().NewForm<TForm>();
  form.SetAlign(TAlign::Client);
  // The height is the work area's 728, not the screen's 768, and the form need not be shown first.
  EXPECT_EQ(form.BoundsRect(), (TRect{0, 0, 1366, 728}));
}

}  // namespace

namespace {

// Records whether its form had a native window each time its place changed,
// as a control with a native child needs it.
class PlacementProbe : public TControl {
 public:
  std::vector<bool> peerSeen;

 protected:
  void PlacementChanged() override {
    // A control without a parent has no form, so the null check comes before the form is asked for
    // its peer.
    TForm* form = ParentForm();
    peerSeen.push_back(form != nullptr && form->Peer() != nullptr);
  }
};

class FormWithChild : public TForm {
 public:
  // Setting the parent inside the constructor places the probe while the form has no native window
  // yet, which records false. The form must place its children again once the window exists, which
  // records true.
  FormWithChild() : probe(Own<PlacementProbe>()) { probe.SetParent(this); }
  PlacementProbe& probe;
};

TEST_F(FormTest, ChildrenMadeInTheConstructorArePlacedOnceTheWindowExists) {
  auto& form = Application().NewForm<FormWithChild>();
  // Must stop the test on failure: front() and back() are undefined on an empty vector.
  ASSERT_FALSE(form.probe.peerSeen.empty());
  EXPECT_FALSE(form.probe.peerSeen.front());
  EXPECT_TRUE(form.probe.peerSeen.back());
}

TEST(FpuTest, ControlWordTakesTheValueSet) {
  // The control word outlives this test, so the old value is kept and put back at the end.
  std::uint16_t before = FpuControlWord();
  SetFpuControlWord(0x133F);
#if defined(__i386__) || defined(__x86_64__)
  // Bit 6 is reserved and always reads as 1.
  EXPECT_EQ(FpuControlWord() & ~0x40, 0x133F);
#endif
  SetFpuControlWord(before);
}

}  // namespace

namespace {

TEST_F(FormTest, AWindowHiddenByItsOwnShowHandlerIsShownAllTheSameAndHidesAgainLater) {
  auto& form = Application().NewForm<TForm>();
  // Hides the window while Show() is still in progress. The show must still win, with form and
  // window agreeing, and the later hide must not be mistaken for one already done.
  form.OnShow = [&](TComponent*) { form.ShowWindow(ShowCmd::Hide); };
  form.Show();
  HeadlessWindow& window = HeadlessApp::WindowOf(form);
  EXPECT_TRUE(window.IsVisible());
  EXPECT_TRUE(form.Visible());
  form.ShowWindow(ShowCmd::Hide);
  EXPECT_FALSE(window.IsVisible());
  EXPECT_FALSE(form.Visible());
}

}  // namespace
