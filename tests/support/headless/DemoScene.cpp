#include "tests/support/headless/DemoScene.h"

#include "platform/Application.h"
#include "platform/cairo/Surface.h"

DemoArtworkForm::DemoArtworkForm() {
  SetBorderStyle(TFormBorderStyle::None);
  SetCaption("Demo artwork");
  OnCreate = [this](TComponent*) {
    SetWindowLong(WindowLong::ExStyle, GetWindowLong(WindowLong::ExStyle) | ExStyle::Layered);
    UpdateLayeredWindow(*DrawArtwork(400, 300), 255);
  };
  OnMouseDown = [this](TComponent*, TMouseButton, TShiftState, int, int) {
    Application().ReleaseCapture();
    Perform(Msg::SysCommand, SysCmd::Move + 1, 0);
  };
}

std::unique_ptr<TBitmap> DemoArtworkForm::DrawArtwork(int width, int height) {
  auto artwork = std::make_unique<TBitmap>(width, height);
  const TSurfacePtr surface(
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(artwork->ScanLine(0)),
                                          CAIRO_FORMAT_ARGB32, width, height, width * 4));
  const TCairoPtr context(cairo_create(surface.get()));
  cairo_t* cr = context.get();
  const double radius = 40;
  cairo_new_sub_path(cr);
  cairo_arc(cr, width - radius, radius, radius, -1.5708, 0);
  cairo_arc(cr, width - radius, height - radius, radius, 0, 1.5708);
  cairo_arc(cr, radius, height - radius, radius, 1.5708, 3.1416);
  cairo_arc(cr, radius, radius, radius, 3.1416, 4.7124);
  cairo_close_path(cr);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 0.1, 0.25, 0.45);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0.9, 0.7, 0.2, 0.5);
  cairo_rectangle(cr, 0, height - 60, width, 60);
  cairo_fill(cr);
  cairo_surface_flush(surface.get());
  return artwork;
}

DemoKeyedForm::DemoKeyedForm()
    : label_(Own<TLabel>()), image_(Own<TImage>()), menu_(Own<TPopupMenu>()) {
  SetBorderStyle(TFormBorderStyle::None);
  SetCaption("Demo keyed");
  SetBounds(0, 0, 400, 300);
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
      TPoint at = image_.ClientToScreen({x, y});
      menu_.Popup(at.X, at.Y);
    }
  };

  menu_.Add("打开", [this](TComponent*) { Log.push_back("menu 打开"); });
  menu_.Add("退出", [this](TComponent*) { Log.push_back("menu 退出"); });
  SetMessageHandler(Msg::NcHitTest, [this](TMessage& m) { HitTest(m); });
}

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
