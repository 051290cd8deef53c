/*
 * Gives forms an owner, extended styles, a form style or a show command, and reads the effect back
 * from X as window manager states, transient-for hints, the active window and pixels. TOwnableForm
 * brings its owner and style in through CreateParams, before its window exists; the other tests
 * change windows that are already shown. The window manager acts in its own time, so expected
 * changes are waited for, and where nothing should change the tests let things settle first.
 */
#include "tests/e2e/platform/GtkBackendFixture.h"

namespace {

// The EWMH state that asks taskbars to leave a window out.
constexpr const char* kSkipTaskbar = "_NET_WM_STATE_SKIP_TASKBAR";

struct TaskbarCase {
  const char* Name;
  bool Owned;  // owned by the main form
  std::uint32_t ExStyle;
  bool SkipsTaskbar;
};

void PrintTo(const TaskbarCase& c, std::ostream* os) {
  *os << c.Name;
}

class TOwnableForm : public TPlainForm {
 public:
  TOwnableForm(bool owned, std::uint32_t exStyle)
      : TPlainForm("styled", TRect{400, 300, 600, 400}, RGBColor(0, 0, 255)),
        owned_(owned),
        exStyle_(exStyle) {}

 protected:
  void CreateParams(TCreateParams& params) override {
    // The base class fills in the parameters first; the case's bits are then added to its ExStyle,
    // while the parent it chose is replaced.
    TForm::CreateParams(params);
    params.ExStyle |= exStyle_;
    params.WndParent = owned_ ? TWindowParent::MainForm : TWindowParent::Desktop;
  }

 private:
  bool owned_;
  std::uint32_t exStyle_;
};

class TaskbarEntryTest : public GtkBackendTest,
                         public ::testing::WithParamInterface<TaskbarCase> {};

TEST_P(TaskbarEntryTest, ToolWindowsAndOwnedWindowsHaveNoTaskbarEntry) {
  const TaskbarCase& c = GetParam();
  auto& main =
      Application().CreateForm<TPlainForm>("main", TRect{100, 100, 300, 300}, RGBColor(0, 255, 0));
  // The main form is up before the second form is made, since that one may be owned by it.
  ShowAndWait(main);
  auto& form = Application().NewForm<TOwnableForm>(c.Owned, c.ExStyle);
  ShowAndWait(form);

  EXPECT_TRUE(WaitFor([&] {
    // Comparing with == lets one wait cover presence and absence alike: for AppWindow it holds
    // once the form has neither the state nor an owner.
    return Screen().HasState(XWindow(form), kSkipTaskbar) == c.SkipsTaskbar &&
           Screen().TransientFor(XWindow(form)).has_value() == c.Owned;
  }));
  // Giving the second form an owner or a style must not cost the main form its own entry.
  EXPECT_FALSE(Screen().HasState(XWindow(main), kSkipTaskbar));
}

// Being owned is enough to lose the entry, and AppWindow brings it back without ending the
// ownership: OwnedAppWindow is still transient for the main form.
INSTANTIATE_TEST_SUITE_P(
    Styles, TaskbarEntryTest,
    ::testing::Values(TaskbarCase{"AppWindow", false, 0, false},
                      TaskbarCase{"ToolWindow", false, ExStyle::ToolWindow, true},
                      TaskbarCase{"Owned", true, 0, true},
                      TaskbarCase{"OwnedAppWindow", true, ExStyle::AppWindow, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GtkBackendTest, ChangingToToolWindowOnAShownWindowRemovesItsTaskbarEntry) {
  auto& form =
      Application().CreateForm<TPlainForm>("main", TRect{100, 100, 300, 300}, RGBColor(0, 255, 0));
  ShowAndWait(form);
  // Changes only the bits named and keeps the rest of the style. Removal comes last, so a bit
  // given in both arguments ends up cleared.
  const auto withStyle = [&](std::uint32_t add, std::uint32_t remove) {
    const std::uint32_t style = form.GetWindowLong(WindowLong::ExStyle);
    form.SetWindowLong(WindowLong::ExStyle, (style | add) & ~remove);
  };

  withStyle(ExStyle::ToolWindow, ExStyle::AppWindow);
  EXPECT_TRUE(WaitFor([&] { return Screen().HasState(XWindow(form), kSkipTaskbar); }));
  // Swapping the two bits back on the same window must make the entry return, so the state has to
  // be withdrawn as well as set.
  withStyle(ExStyle::AppWindow, ExStyle::ToolWindow);
  EXPECT_TRUE(WaitFor([&] { return !Screen().HasState(XWindow(form), kSkipTaskbar); }));
}

// Forms owned by the application's main form sit above it and are
// minimised and restored with it.
TEST_F(GtkBackendTest, OwnedFormsStayAboveTheMainFormAndMinimiseWithIt) {
  auto& main =
      Application().CreateForm<TPlainForm>("main", TRect{100, 100, 500, 400}, RGBColor(0, 255, 0));
  ShowAndWait(main);
  auto& owned =
      Application().NewForm<TPlainForm>("owned", TRect{150, 150, 300, 300}, RGBColor(0, 0, 255));
  ShowAndWait(owned);
  main.SetForeground();
  // The owned form is blue at this point even before the main form is raised, so without a pause
  // the check below could pass before the raise had taken effect.
  Settle();
  // The point 200, 200 lies inside both forms; blue there means that the owned one is still on
  // top.
  EXPECT_TRUE(PixelBecomes(200, 200, {0, 0, 255}));

  main.SetWindowState(TWindowState::Minimized);
  // Only the main form is told to minimise, so a hidden state on the owned form shows that it was
  // taken along.
  EXPECT_TRUE(WaitFor([&] { return Screen().HasState(XWindow(owned), "_NET_WM_STATE_HIDDEN"); }));
  EXPECT_TRUE(WaitFor([&] { return main.WindowState() == TWindowState::Minimized; }));
  main.SetWindowState(TWindowState::Normal);
  EXPECT_TRUE(WaitFor([&] { return !Screen().HasState(XWindow(owned), "_NET_WM_STATE_HIDDEN"); }));
}

}  // namespace

namespace {

TEST_F(GtkBackendTest, StayOnTopFormsKeepAboveOthers) {
  auto& main =
      Application().CreateForm<TPlainForm>("main", TRect{100, 100, 500, 400}, RGBColor(0, 255, 0));
  // Set before the window is shown and taken back while it is on screen, so both ways of applying
  // the style are covered.
  main.SetFormStyle(TFormStyle::StayOnTop);
  ShowAndWait(main);
  EXPECT_TRUE(WaitFor([&] { return Screen().HasState(XWindow(main), "_NET_WM_STATE_ABOVE"); }));
  main.SetFormStyle(TFormStyle::Normal);
  EXPECT_TRUE(WaitFor([&] { return !Screen().HasState(XWindow(main), "_NET_WM_STATE_ABOVE"); }));
}

// Showing without activation (as after a restore from the tray) leaves the
// active window as it was; a normal show activates.
TEST_F(GtkBackendTest, ShowWithoutActivatingLeavesTheActiveWindow) {
  auto& main =
      Application().CreateForm<TPlainForm>("main", TRect{100, 100, 500, 400}, RGBColor(0, 255, 0));
  ShowAndWait(main);
  ASSERT_TRUE(WaitFor([&] { return Screen().ActiveWindow() == XWindow(main); }));
  auto& quiet =
      Application().NewForm<TPlainForm>("quiet", TRect{600, 100, 800, 300}, RGBColor(0, 0, 255));
  quiet.ShowWindow(ShowCmd::ShowNA);
  // XWindow is compared with 0 first, so that IsMapped is not asked about a window that does not
  // exist yet.
  ASSERT_TRUE(WaitFor([&] { return XWindow(quiet) != 0 && Screen().IsMapped(XWindow(quiet)); }));
  // An activation could follow the mapping a little later, so the active window is compared only
  // after a pause.
  Settle();
  EXPECT_EQ(Screen().ActiveWindow(), XWindow(main));

  quiet.ShowWindow(ShowCmd::Hide);
  // Waiting until the window is unmapped makes the next ShowWindow a fresh show rather than a call
  // on a visible window.
  ASSERT_TRUE(WaitFor([&] { return !Screen().IsMapped(XWindow(quiet)); }));
  quiet.ShowWindow(ShowCmd::ShowNormal);
  EXPECT_TRUE(WaitFor([&] { return Screen().ActiveWindow() == XWindow(quiet); }));
}

}  // namespace
