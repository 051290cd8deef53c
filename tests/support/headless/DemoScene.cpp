/*
 * Builds two borderless windows on the platform layer and wires their events. The artwork window
 * draws its bitmap once, when it is created, and hands it over as a layered picture. The keyed
 * window sets up its controls in the constructor, and their click and menu handlers append to the
 * shared Log, so a test can read back the order of user actions. Its hit testing runs through a
 * message handler that refines the default answer.
 */
#include "tests/support/headless/DemoScene.h"

#include <algorithm>
#include <cstdint>
#include "platform/Application.h"

#include "platform/Canvas.h"

DemoArtworkForm::DemoArtworkForm() {
  SetBorderStyle(TFormBorderStyle::None);
  SetCaption("Demo artwork");
  OnCreate = [this](TComponent*) {
    // The layered bit has to be in place before UpdateLayeredWindow can supply the picture; the OR
    // keeps the other extended style bits.
    SetWindowLong(WindowLong::ExStyle, GetWindowLong(WindowLong::ExStyle) | ExStyle::Layered);
    UpdateLayeredWindow(*DrawArtwork(400, 300), 255);
  };
  OnMouseDown = [this](TComponent*, TMouseButton, TShiftState, int, int) {
    // Capture is released first so that the system move started by the next line can take over the
    // pointer.
    Application().ReleaseCapture();
    Perform(Msg::SysCommand, SysCmd::Move + 1, 0);
  };
}

std::unique_ptr<TBitmap> DemoArtworkForm::DrawArtwork(int width, int height) {
  auto artwork = std::make_unique<TBitmap>(width, height);
  TCanvas& canvas = artwork->Canvas();
  canvas.Brush().Color = RGBColor(26, 64, 115);
  canvas.FillRoundRect({0, 0, width, height}, 40);
  // A half-transparent strip along the bottom, inside the rounded outline.
  constexpr std::uint32_t kStrip = 0x80735A1Au;  // (230, 179, 51) at half alpha, premultiplied
  // std::max keeps the first row at 0 when the artwork is less than 60 pixels high.
  for (int y = std::max(height - 60, 0); y < height; ++y) {
    std::uint32_t* row = artwork->ScanLine(y);
    for (int x = 0; x < width; ++x) {
      // The alpha left by the rounded fill says how much of the pixel lies inside the outline. The
      // strip replaces the body colour but is scaled by that alpha, so a corner pixel with
      // coverage 0 stays fully transparent and one with 255 gets kStrip unchanged.
      const std::uint32_t coverage = row[x] >> 24;
      std::uint32_t pixel = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        pixel |= ((((kStrip >> shift) & 0xFF) * coverage + 127) / 255) << shift;
      }
      row[x] = pixel;
    }
  }
  return artwork;
}

DemoKeyedForm::DemoKeyedForm()
    : label_(Own<TLabel>()), image_(Own<TImage>()), menu_(Own<TPopupMenu>()) {
  SetBorderStyle(TFormBorderStyle::None);
  SetCaption("Demo keyed");
  SetBounds(0, 0, 400, 300);
  // The background and the transparent colour must be the same value, or the uncovered area would
  // show as a solid colour.
  SetColor(kDemoColorKey);
  SetTransparentColorValue(kDemoColorKey);
  SetTransparentColor(true);

  label_.SetParent(this);
  label_.Font().SetName("微软雅黑");
  label_.Font().SetHeight(-21);
  label_.Font().SetColor(clYellow);
  label_.SetColor(0x081025);
  label_.SetCaption("正在為您加載資源，請稍後...");
  label_.SetBounds(20, 20, label_.Width(), label_.Height());
  label_.OnClick = [this](TComponent*) { Log.push_back("click label"); };

  TBitmap red(60, 40);
  red.Canvas().Brush().Color = clRed;
  red.Canvas().FillRect({0, 0, 60, 40});
  image_.SetParent(this);
  image_.SetBounds(300, 200, 60, 40);
  image_.Picture().Assign(&red);
  image_.SetCursor(TCursor::HandPoint);
  image_.OnClick = [this](TComponent*) { Log.push_back("click image"); };
  image_.OnMouseDown = [this](TComponent*, TMouseButton button, TShiftState, int x, int y) {
    if (button == TMouseButton::Right) {
      // The handler gets coordinates relative to the image, while the menu opens at a screen
      // position.
      TPoint at = image_.ClientToScreen({x, y});
      menu_.Popup(at.X, at.Y);
    }
  };

  menu_.Add("打开", [this](TComponent*) { Log.push_back("menu 打开"); });
  menu_.Add("退出", [this](TComponent*) { Log.push_back("menu 退出"); });
  SetMessageHandler(Msg::NcHitTest, [this](TMessage& m) { HitTest(m); });
}

// Lets the default handling fill in Result, then overrides it near the right and bottom edges, in
// screen coordinates. The corner zone is 6 pixels wide and the plain edges 4. With the window at
// (0, 0) and 400 by 300, (395, 295) gives BottomRight and (397, 100) gives Right, while (395, 100)
// keeps the default result.
void DemoKeyedForm::HitTest(TMessage& message) {
  DefWindowProc(message);
  int x = LParamX(message.LParam);
  int y = LParamY(message.LParam);
  bool right = x >= Left() + Width() - 6;
  bool bottom = y >= Top() + Height() - 6;
  if (right && bottom) {
    message.Result = HitTest::BottomRight;
  } else if (x >= Left() + Width() - 4) {
    message.Result = HitTest::Right;
  } else if (y >= Top() + Height() - 4) {
    message.Result = HitTest::Bottom;
  }
}
