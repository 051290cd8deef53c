/*
 * Drags the pointer across forms and checks that the window manager moves or resizes them. A move
 * starts from a SysCommand sent while the press is handled, a resize from the form's answer to
 * NcHitTest. DragPointer is given a condition that tells when the form has reacted to the press.
 * Each result is checked twice, as the geometry on the screen and as the bounds the form itself
 * reports.
 */
#include "tests/e2e/platform/GtkBackendFixture.h"

using wgqb::testsupport::ScreenRect;
namespace input = wgqb::testsupport::input;

namespace {

class WindowDragTest : public GtkBackendTest {};

// A press on the form starts the window manager's move, as a title bar does.
TEST_F(WindowDragTest, SystemMoveCommandMovesTheWindowWithThePointer) {
  auto& form =
      Application().CreateForm<TPlainForm>("mover", TRect{500, 300, 700, 420}, RGBColor(0, 0, 255));
  bool pressed = false;
  form.OnMouseDown = [&](TComponent*, TMouseButton, TShiftState, int, int) {
    pressed = true;
    // On Windows a press can leave the form holding the mouse capture, which has to be released
    // before the system's move can follow the pointer.
    Application().ReleaseCapture();
    Application().SendMessage(form.Handle(), Msg::SysCommand, 0xF011, 0);
  };
  ShowAndWait(form);

  // The pointer goes 100 right and 50 up, so the corner moves from 500, 300 to 600, 250 while the
  // size stays 200 x 120.
  DragPointer({550, 350}, {650, 300}, [&] { return pressed; });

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
      ++HitTests;
      // The default answer comes first so that Result is filled in for points away from the edges;
      // the tests below replace it only near them.
      DefWindowProc(message);
      // LParam packs x into the low and y into the high 16 bits, in screen coordinates. The signed
      // cast keeps positions left of or above the screen negative: 0xFFFF becomes -1, not 65535.
      const int x = static_cast<std::int16_t>(message.LParam & 0xFFFF);
      const int y = static_cast<std::int16_t>((message.LParam >> 16) & 0xFFFF);
      const TRect r = WindowRect();
      // The corner is tested first, or the edge tests would claim part of it. With the right edge
      // at 600 and the bottom at 400, the grip 297, 197 is at 597, 397, past both 594 and 394.
      if (x >= r.Right - 6 && y >= r.Bottom - 6) {
        message.Result = HitTest::BottomRight;
      } else if (x >= r.Right - 4) {
        message.Result = HitTest::Right;
      } else if (y >= r.Bottom - 4) {
        message.Result = HitTest::Bottom;
      }
    });
  }
  int HitTests = 0;
};

struct ResizeCase {
  const char* Name;
  TPoint Grip;  // in the window
  ScreenRect Expected;
};

void PrintTo(const ResizeCase& c, std::ostream* os) {
  *os << c.Name;
}

class WindowResizeTest : public GtkBackendTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(WindowResizeTest, HitTestEdgesStartTheWindowManagersResize) {
  const ResizeCase& c = GetParam();
  auto& form = Application().CreateForm<TSizableForm>();
  ShowAndWait(form);

  const TPoint from{300 + c.Grip.X, 200 + c.Grip.Y};
  // Showing the form may already have caused hit tests; starting from zero makes the drag wait for
  // one of its own.
  form.HitTests = 0;
  DragPointer(from, {from.X + 50, from.Y + 30}, [&] { return form.HitTests > 0; });

  EXPECT_TRUE(WaitFor([&] { return Geometry(form) == c.Expected; }))
      << "at " << Geometry(form).x << ", " << Geometry(form).y << " size " << Geometry(form).width
      << " x " << Geometry(form).height;
  EXPECT_TRUE(WaitFor(
      [&] { return form.Width() == c.Expected.width && form.Height() == c.Expected.height; }));
}

// Every drag goes 50 right and 30 down, but an edge follows only its own axis: the right edge
// turns 300 x 200 into 350 x 200, the bottom edge into 300 x 230, and the corner takes both.
INSTANTIATE_TEST_SUITE_P(
    Edges, WindowResizeTest,
    ::testing::Values(ResizeCase{"BottomRight", {297, 197}, {300, 200, 350, 230}},
                      ResizeCase{"Right", {298, 100}, {300, 200, 350, 200}},
                      ResizeCase{"Bottom", {150, 198}, {300, 200, 300, 230}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
