#include "tests/e2e/platform/GtkBackendFixture.h"

using wgqb::testsupport::ScreenRect;
namespace input = wgqb::testsupport::input;

namespace {

// Presses the left button at `from`, moves it in steps to `to`, releases it,
// letting the application handle the press before the pointer moves on.
void Drag(TPoint from, TPoint to) {
  input::MovePointer(from.X, from.Y);
  input::PressButton(1);
  GtkBackendTest::Settle(std::chrono::milliseconds(150));
  constexpr int kSteps = 10;
  for (int step = 1; step <= kSteps; ++step) {
    input::MovePointer(from.X + (to.X - from.X) * step / kSteps,
                       from.Y + (to.Y - from.Y) * step / kSteps);
    GtkBackendTest::Settle(std::chrono::milliseconds(20));
  }
  input::ReleaseButton(1);
}

class WindowDragTest : public GtkBackendTest {};

// A press on the form starts the window manager's move, as a title bar does.
TEST_F(WindowDragTest, SystemMoveCommandMovesTheWindowWithThePointer) {
  auto& form =
      Application().CreateForm<TPlainForm>("mover", TRect{500, 300, 700, 420}, RGBColor(0, 0, 255));
  form.OnMouseDown = [&](TComponent*, TMouseButton, TShiftState, int, int) {
    Application().ReleaseCapture();
    Application().SendMessage(form.Handle(), Msg::SysCommand, 0xF011, 0);
  };
  ShowAndWait(form);

  Drag({550, 350}, {650, 300});

  EXPECT_TRUE(WaitFor([&] {
    return Geometry(form) == ScreenRect{600, 250, 200, 120};
  })) << "at "
      << Geometry(form).x << ", " << Geometry(form).y;
  EXPECT_TRUE(WaitFor([&] { return form.Left() == 600 && form.Top() == 250; }))
      << "the form hears of the move";
}

// The edges of a borderless form answer the hit test as a frame would.
class TSizableForm : public TPlainForm {
 public:
  TSizableForm() : TPlainForm("sizer", TRect{300, 200, 600, 400}, RGBColor(255, 0, 255)) {
    SetMessageHandler(Msg::NcHitTest, [this](TMessage& message) {
      DefWindowProc(message);
      const int x = static_cast<std::int16_t>(message.LParam & 0xFFFF);
      const int y = static_cast<std::int16_t>((message.LParam >> 16) & 0xFFFF);
      const TRect r = WindowRect();
      if (x >= r.Right - 6 && y >= r.Bottom - 6) {
        message.Result = HitTest::BottomRight;
      } else if (x >= r.Right - 4) {
        message.Result = HitTest::Right;
      } else if (y >= r.Bottom - 4) {
        message.Result = HitTest::Bottom;
      }
    });
  }
};

struct ResizeCase {
  const char* Name;
  TPoint Grip;  // in the window
  ScreenRect Expected;
};

class WindowResizeTest : public GtkBackendTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(WindowResizeTest, HitTestEdgesStartTheWindowManagersResize) {
  const ResizeCase& c = GetParam();
  auto& form = Application().CreateForm<TSizableForm>();
  ShowAndWait(form);

  const TPoint from{300 + c.Grip.X, 200 + c.Grip.Y};
  Drag(from, {from.X + 50, from.Y + 30});

  EXPECT_TRUE(WaitFor([&] { return Geometry(form) == c.Expected; }))
      << "at " << Geometry(form).x << ", " << Geometry(form).y << " size " << Geometry(form).width
      << " x " << Geometry(form).height;
  EXPECT_TRUE(WaitFor(
      [&] { return form.Width() == c.Expected.width && form.Height() == c.Expected.height; }));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, WindowResizeTest,
    ::testing::Values(ResizeCase{"BottomRight", {297, 197}, {300, 200, 350, 230}},
                      ResizeCase{"Right", {298, 100}, {300, 200, 350, 200}},
                      ResizeCase{"Bottom", {150, 198}, {300, 200, 300, 230}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
