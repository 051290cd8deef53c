/*
 * Checks how a form's single native window hands mouse input to controls that have no window of
 * their own. Simulated input enters at the HeadlessWindow in form coordinates, the form picks the
 * control, and ProbeControl writes what it receives, in its own coordinates, into a log shared
 * with the form's press handler. The order of log entries is therefore the order of delivery.
 * Painting is checked through window pixels, since the same stacking and clipping decide both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/Panel.h"
#include "tests/support/headless/HeadlessApp.h"

namespace {

// The smallest windowless control: records what reaches it, paints a colour.
class ProbeControl : public TGraphicControl {
 public:
  // The log is held by reference and must outlive the control; the handlers capture this.
  explicit ProbeControl(std::vector<std::string>& log, std::string name, TColor fill = clRed)
      : log_(log), name_(std::move(name)), fill_(fill) {
    OnClick = [this](TComponent*) { Log("click"); };
    OnDblClick = [this](TComponent*) { Log("dblclick"); };
    OnMouseEnter = [this](TComponent*) { Log("enter"); };
    OnMouseLeave = [this](TComponent*) { Log("leave"); };
    // The " double" suffix comes from the shift state, which is how a press that belongs to a
    // double click differs from a plain one.
    OnMouseDown = [this](TComponent*, TMouseButton b, TShiftState s, int x, int y) {
      Log("down " + Button(b) + At(x, y) + (s.Contains(TShift::Double) ? " double" : ""));
    };
    OnMouseUp = [this](TComponent*, TMouseButton b, TShiftState, int x, int y) {
      Log("up " + Button(b) + At(x, y));
    };
  }

 protected:
  void Paint(TCanvas& canvas) override {
    canvas.Brush().Color = fill_;
    // Painting uses the control's own coordinates; placing and clipping it on the form is left to
    // the caller.
    canvas.FillRect(ClientRect());
  }
  void CMEnabledChanged(TMessage&) override { Log(Enabled() ? "enabled" : "disabled"); }

 private:
  static std::string Button(TMouseButton b) {
    return b == TMouseButton::Left ? "left" : b == TMouseButton::Right ? "right" : "middle";
  }
  static std::string At(int x, int y) { return " " + std::to_string(x) + "," + std::to_string(y); }
  void Log(const std::string& what) { log_.push_back(name_ + ": " + what); }

  std::vector<std::string>& log_;
  std::string name_;
  TColor fill_;
};

using Log = std::vector<std::string>;

class GraphicControlRoutingTest : public ::testing::Test {
 protected:
  GraphicControlRoutingTest() {
    form.SetBounds(100, 100, 300, 200);
    form.SetColor(clWhite);
    // Catches presses that no control takes. No release handler is set, so releases on the form
    // leave no entry.
    form.OnMouseDown = [this](TComponent*, TMouseButton, TShiftState, int x, int y) {
      log.push_back("form: down " + std::to_string(x) + "," + std::to_string(y));
    };
    button.SetParent(&form);
    // Covers x 10 to 89 and y 10 to 37 of the form, so (20, 20) is the control's (10, 10) and
    // (200, 150) is well outside.
    button.SetBounds(10, 10, 80, 28);
    form.Show();
  }
  HeadlessWindow& window() { return HeadlessApp::WindowOf(form); }

  // Declared before the application and the controls: the button binds to it on construction and
  // must never outlive it.
  Log log;
  HeadlessApp app;
  TForm& form = Application().NewForm<TForm>();
  ProbeControl& button = form.Own<ProbeControl>(log, "button");
};

TEST_F(GraphicControlRoutingTest, ClickInsideRunsEnterDownClickUpLeaveInThatOrder) {
  window().SimulateMouseMove({20, 20});
  window().SimulateMouseDown(TMouseButton::Left, {20, 20});
  window().SimulateMouseUp(TMouseButton::Left, {21, 21});
  window().SimulateMouseMove({200, 150});

  // The click is raised before the release is reported, so "click" stands ahead of "up".
  EXPECT_EQ(log, (Log{"button: enter", "button: down left 10,10", "button: click",
                      "button: up left 11,11", "button: leave"}));
}

TEST_F(GraphicControlRoutingTest, LeftPressCapturesSoReleaseOutsideReachesButDoesNotClick) {
  window().SimulateMouseMove({20, 20});
  window().SimulateMouseDown(TMouseButton::Left, {20, 20});
  EXPECT_TRUE(window().Capture());
  // The move reports the left button as still held. The control hears "leave" although it has the
  // capture.
  window().SimulateMouseMove({200, 150}, TShift::Left);
  window().SimulateMouseUp(TMouseButton::Left, {200, 150});

  // The release still goes to the capturing control, at 200 - 10 = 190 and 150 - 10 = 140, beyond
  // its own size. No click follows, because the pointer is outside.
  EXPECT_EQ(log, (Log{"button: enter", "button: down left 10,10", "button: leave",
                      "button: up left 190,140"}));
  EXPECT_FALSE(window().Capture());
}

// What counts for a click is where the pointer is at the release, not whether it stayed inside in
// between.
TEST_F(GraphicControlRoutingTest, LeavingAndComingBackBeforeReleaseStillClicks) {
  window().SimulateMouseMove({20, 20});
  window().SimulateMouseDown(TMouseButton::Left, {20, 20});
  window().SimulateMouseMove({200, 150}, TShift::Left);
  window().SimulateMouseMove({30, 30}, TShift::Left);
  window().SimulateMouseUp(TMouseButton::Left, {30, 30});
  EXPECT_EQ(log, (Log{"button: enter", "button: down left 10,10", "button: leave", "button: enter",
                      "button: click", "button: up left 20,20"}));
}

TEST_F(GraphicControlRoutingTest, DoubleClickRaisesDblClickThenAPressAndTheReleaseDoesNotClick) {
  window().SimulateMouseDown(TMouseButton::Left, {20, 20});
  window().SimulateMouseUp(TMouseButton::Left, {20, 20});
  window().SimulateDoubleClick(TMouseButton::Left, {20, 20});
  window().SimulateMouseUp(TMouseButton::Left, {20, 20});

  // No move comes before the first press, so there is no "enter" entry. The second release has no
  // click before it, as "dblclick" has already stood for it.
  EXPECT_EQ(log,
            (Log{"button: down left 10,10", "button: click", "button: up left 10,10",
                 "button: dblclick", "button: down left 10,10 double", "button: up left 10,10"}));
}

TEST_F(GraphicControlRoutingTest, RightAndMiddlePressesNeitherCaptureNorClick) {
  for (TMouseButton b : {TMouseButton::Right, TMouseButton::Middle}) {
    log.clear();
    window().SimulateMouseDown(b, {20, 20});
    EXPECT_FALSE(window().Capture());
    window().SimulateMouseUp(b, {20, 20});
    // Two entries mean no click was logged, and the stop on failure guards the indexing below. The
    // prefixes "button: down " and "button: up " are 13 and 11 characters long.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, 13), "button: down ");
    EXPECT_EQ(log[1].substr(0, 11), "button: up ");
  }
}

TEST_F(GraphicControlRoutingTest, PressOutsideAnyControlGoesToTheFormItself) {
  window().SimulateMouseDown(TMouseButton::Right, {150, 100});
  EXPECT_EQ(log, (Log{"form: down 150,100"}));
}

TEST_F(GraphicControlRoutingTest, DisabledControlLetsPressesThroughButStillHearsEnterAndLeave) {
  button.SetEnabled(false);
  window().SimulateMouseMove({20, 20});
  window().SimulateMouseDown(TMouseButton::Left, {20, 20});
  window().SimulateMouseUp(TMouseButton::Left, {20, 20});
  window().SimulateMouseMove({200, 150});
  button.SetEnabled(true);

  // The press reaches the form in form coordinates, (20, 20) rather than (10, 10). Enter and leave
  // do not depend on the enabled state.
  EXPECT_EQ(log, (Log{"button: disabled", "button: enter", "form: down 20,20", "button: leave",
                      "button: enabled"}));
}

TEST_F(GraphicControlRoutingTest, TopmostOfOverlappingControlsGetsTheMouseAndIsPaintedLast) {
  auto& upper = form.Own<ProbeControl>(log, "upper", clYellow);
  upper.SetParent(&form);
  // Spans x 50 to 129 and so shares x 50 to 89 with the button. At (60, 20) both could answer, and
  // the control added later does.
  upper.SetBounds(50, 10, 80, 28);

  window().SimulateMouseDown(TMouseButton::Right, {60, 20});
  EXPECT_EQ(log, (Log{"upper: down right 10,10"}));
  EXPECT_EQ(window().PixelAt(60, 20), clYellow);
  EXPECT_EQ(window().PixelAt(20, 20), clRed);
  EXPECT_EQ(window().PixelAt(200, 150), clWhite);

  form.BringToFront(button);
  // Changing the order must also repaint: the same pixel turns from yellow to the button's red.
  EXPECT_EQ(window().PixelAt(60, 20), clRed);
}

TEST_F(GraphicControlRoutingTest, ControlsInsideAPanelGetTheirOwnCoordinatesAndClip) {
  auto& panel = form.Own<TPanel>();
  panel.SetParent(&form);
  panel.SetBounds(100, 50, 100, 50);
  panel.SetColor(clOlive);
  auto& inner = form.Own<ProbeControl>(log, "inner", clYellow);
  inner.SetParent(&panel);
  // Relative to the panel, so it starts at (190, 55) on the form and would reach x 230, but the
  // panel ends at 200. The press at (195, 60) is therefore its (5, 5).
  inner.SetBounds(90, 5, 40, 10);

  window().SimulateMouseDown(TMouseButton::Right, {195, 60});
  EXPECT_EQ(log, (Log{"inner: down right 5,5"}));
  EXPECT_EQ(window().PixelAt(195, 60), clYellow);
  EXPECT_EQ(window().PixelAt(205, 60), clWhite) << "cut at the panel's edge";
  EXPECT_EQ(window().PixelAt(150, 90), clOlive);
}

TEST_F(GraphicControlRoutingTest, ControlDestroyedWhileCapturingLeavesNothingDangling) {
  window().SimulateMouseMove({20, 20});
  window().SimulateMouseDown(TMouseButton::Left, {20, 20});
  // The button holds the capture and the hover at this moment, and the form must forget both. The
  // reference is dead from here on; only the log may be read.
  form.FreeComponent(button);
  window().SimulateMouseMove({25, 25}, TShift::Left);
  window().SimulateMouseUp(TMouseButton::Left, {25, 25});
  EXPECT_EQ(log.back(), "button: down left 10,10");
}

TEST_F(GraphicControlRoutingTest, HoverShowsTheControlsCursor) {
  button.SetCursor(TCursor::HandPoint);
  window().SimulateMouseMove({20, 20});
  EXPECT_EQ(window().Cursor(), TCursor::HandPoint);
  window().SimulateMouseMove({200, 150});
  // The cursor belongs to the hovered control, so leaving it has to bring the form's default back.
  EXPECT_EQ(window().Cursor(), TCursor::Default);
}

}  // namespace
