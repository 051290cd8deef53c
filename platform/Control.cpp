#include "platform/Control.h"

#include <algorithm>

#include "platform/Form.h"

TControl::TControl() {
  font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
  if (TForm* form = ParentForm(); form != nullptr && form != this) {
    form->ControlGone(*this);
  }
  if (parent_ != nullptr) {
    parent_->RemoveControl(*this);
  }
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) {
    return;
  }
  if (parent_ != nullptr) {
    Invalidate();
    if (TForm* form = ParentForm()) {
      form->ControlGone(*this);
    }
    parent_->RemoveControl(*this);
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->InsertControl(*this);
    RequestParentRealign();
  }
  PlacementChanged();
  Invalidate();
}

TForm* TControl::ParentForm() {
  TControl* top = this;
  while (top->parent_ != nullptr) {
    top = top->parent_;
  }
  return dynamic_cast<TForm*>(top);
}

namespace {

int Constrain(int value, int min, int max) {
  if (max > 0 && value > max) {
    value = max;
  }
  if (min > 0 && value < min) {
    value = min;
  }
  return value;
}

}  // namespace

void TControl::SetConstraints(const TSizeConstraints& constraints) {
  constraints_ = constraints;
  SetBounds(left_, top_, width_, height_);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  width = Constrain(width, constraints_.MinWidth, constraints_.MaxWidth);
  height = Constrain(height, constraints_.MinHeight, constraints_.MaxHeight);
  if (left == left_ && top == top_ && width == width_ && height == height_) {
    return;
  }
  Invalidate();
  bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (resized && align_ != TAlign::None && align_ != TAlign::Custom) {
    RequestParentRealign();
  }
  PlacementChanged();
  Invalidate();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) {
    return;
  }
  if (!visible) {
    Invalidate();
  }
  visible_ = visible;
  if (!visible) {
    if (TForm* form = ParentForm(); form != nullptr && form != this) {
      form->ControlGone(*this);
    }
  }
  RequestParentRealign();
  PlacementChanged();
  Invalidate();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c != nullptr; c = c->parent_) {
    if (!c->visible_) {
      return false;
    }
  }
  return true;
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) {
    return;
  }
  enabled_ = enabled;
  Perform(Msg::CmEnabledChanged, 0, 0);
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) {
    return;
  }
  align_ = align;
  RequestParentRealign();
}

void TControl::SetAutoSize(bool autoSize) {
  if (autoSize == autoSize_) {
    return;
  }
  autoSize_ = autoSize;
  AdjustSize();
}

bool TControl::CanAutoSize(int&, int&) {
  return false;
}

void TControl::AdjustSize() {
  if (!autoSize_) {
    return;
  }
  int width = width_;
  int height = height_;
  if (CanAutoSize(width, height)) {
    SetBounds(left_, top_, width, height);
  }
}

void TControl::SetCaption(const std::string& caption) {
  if (caption == caption_) {
    return;
  }
  caption_ = caption;
  TextChanged();
}

void TControl::SetColor(TColor color) {
  if (color == color_) {
    return;
  }
  color_ = color;
  Invalidate();
}

void TControl::Invalidate() {
  TForm* form = ParentForm();
  if (form == nullptr || !Showing()) {
    return;
  }
  TPoint origin = OriginInForm();
  form->InvalidateClientRect(TRect::FromSize(origin.X, origin.Y, width_, height_));
}

void TControl::Update() {
  if (TForm* form = ParentForm()) {
    form->UpdateNow();
  }
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

std::intptr_t TControl::Perform(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
  TMessage message{msg, wParam, lParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case Msg::CmEnabledChanged:
      CMEnabledChanged(message);
      break;
    case Msg::CmMouseEnter:
      CMMouseEnter(message);
      break;
    case Msg::CmMouseLeave:
      CMMouseLeave(message);
      break;
    default:
      break;
  }
}

bool TControl::MouseCapture() const {
  TForm* form = const_cast<TControl*>(this)->ParentForm();
  return form != nullptr && form->CaptureControl() == this;
}

void TControl::SetMouseCapture(bool capture) {
  TForm* form = ParentForm();
  if (form == nullptr) {
    return;
  }
  if (capture) {
    form->SetCaptureControl(this);
  } else if (form->CaptureControl() == this) {
    form->SetCaptureControl(nullptr);
  }
}

TPoint TControl::OriginInForm() const {
  TPoint origin;
  for (const TControl* c = this; c->parent_ != nullptr; c = c->parent_) {
    origin.X += c->left_;
    origin.Y += c->top_;
  }
  return origin;
}

TPoint TControl::ClientToScreen(TPoint point) {
  TForm* form = ParentForm();
  TPoint formOrigin = form != nullptr ? form->ClientOrigin() : TPoint{};
  TPoint origin = form == this ? TPoint{} : OriginInForm();
  return {formOrigin.X + origin.X + point.X, formOrigin.Y + origin.Y + point.Y};
}

TPoint TControl::ScreenToClient(TPoint point) {
  TPoint zero = ClientToScreen({0, 0});
  return {point.X - zero.X, point.Y - zero.Y};
}

void TControl::PaintTo(TCanvas&) {}

void TControl::InputMouseDown(TMouseButton button, TShiftState shift, TPoint point) {
  if (button == TMouseButton::Left) {
    if (controlStyle_ & ControlStyle::CaptureMouse) {
      SetMouseCapture(true);
    }
    if (controlStyle_ & ControlStyle::ClickEvents) {
      controlState_ |= ControlState::Clicked;
    }
  }
  MouseDown(button, shift, point.X, point.Y);
}

void TControl::InputDoubleClick(TMouseButton button, TShiftState shift, TPoint point) {
  if (button != TMouseButton::Left || !(controlStyle_ & ControlStyle::DoubleClicks)) {
    InputMouseDown(button, shift, point);
    return;
  }
  if (controlStyle_ & ControlStyle::CaptureMouse) {
    SetMouseCapture(true);
  }
  if (controlStyle_ & ControlStyle::ClickEvents) {
    DblClick();
  }
  MouseDown(button, shift | TShift::Double, point.X, point.Y);
}

void TControl::InputMouseUp(TMouseButton button, TShiftState shift, TPoint point) {
  if (button == TMouseButton::Left) {
    if (controlStyle_ & ControlStyle::CaptureMouse) {
      SetMouseCapture(false);
    }
    if (controlState_ & ControlState::Clicked) {
      controlState_ &= ~ControlState::Clicked;
      if (ClientRect().Contains(point)) {
        Click();
      }
    }
  }
  MouseUp(button, shift, point.X, point.Y);
}

void TControl::InputMouseMove(TShiftState shift, TPoint point) {
  MouseMove(shift, point.X, point.Y);
}

void TControl::Click() {
  if (OnClick) {
    OnClick(this);
  }
}

void TControl::DblClick() {
  if (OnDblClick) {
    OnDblClick(this);
  }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) {
    OnMouseDown(this, button, shift, x, y);
  }
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) {
    OnMouseUp(this, button, shift, x, y);
  }
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) {
    OnMouseMove(this, shift, x, y);
  }
}

void TControl::CMMouseEnter(TMessage&) {
  if (OnMouseEnter) {
    OnMouseEnter(this);
  }
}

void TControl::CMMouseLeave(TMessage&) {
  if (OnMouseLeave) {
    OnMouseLeave(this);
  }
}

void TControl::CMEnabledChanged(TMessage&) {
  Invalidate();
}

void TControl::RequestParentRealign() {
  if (parent_ != nullptr && align_ != TAlign::None && align_ != TAlign::Custom) {
    parent_->AlignControls();
  }
}

void TGraphicControl::PaintTo(TCanvas& canvas) {
  Paint(canvas);
}

TWinControl::~TWinControl() {
  // Children that outlive their parent (owned elsewhere) are left parentless.
  for (TControl* child : controls_) {
    child->parent_ = nullptr;
  }
}

void TWinControl::InsertControl(TControl& control) {
  controls_.push_back(&control);
}

void TWinControl::RemoveControl(TControl& control) {
  std::erase(controls_, &control);
}

void TWinControl::BringToFront(TControl& child) {
  auto it = std::find(controls_.begin(), controls_.end(), &child);
  if (it == controls_.end()) {
    return;
  }
  controls_.erase(it);
  controls_.push_back(&child);
  child.Invalidate();
}

TControl* TWinControl::ControlAtPos(TPoint point, bool allowDisabled) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (c->Visible() && (allowDisabled || c->Enabled()) && c->BoundsRect().Contains(point)) {
      return c;
    }
  }
  return nullptr;
}

TControl* TWinControl::InnermostControlAt(TPoint point, bool allowDisabled) {
  TControl* child = ControlAtPos(point, allowDisabled);
  if (child == nullptr) {
    return this;
  }
  TPoint inner{point.X - child->Left(), point.Y - child->Top()};
  if (auto* container = dynamic_cast<TWinControl*>(child)) {
    return container->InnermostControlAt(inner, allowDisabled);
  }
  return child;
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  int oldWidth = Width();
  int oldHeight = Height();
  TControl::SetBounds(left, top, width, height);
  if (Width() != oldWidth || Height() != oldHeight) {
    ApplyAnchors(oldWidth, oldHeight);
    AlignControls();
  }
}

void TWinControl::ApplyAnchors(int oldWidth, int oldHeight) {
  int dw = Width() - oldWidth;
  int dh = Height() - oldHeight;
  for (TControl* c : controls_) {
    if (c->Align() != TAlign::None) {
      continue;
    }
    TAnchors a = c->Anchors();
    int left = c->Left();
    int top = c->Top();
    int width = c->Width();
    int height = c->Height();
    if (a.Contains(TAnchor::Right)) {
      if (a.Contains(TAnchor::Left)) {
        width += dw;
      } else {
        left += dw;
      }
    }
    if (a.Contains(TAnchor::Bottom)) {
      if (a.Contains(TAnchor::Top)) {
        height += dh;
      } else {
        top += dh;
      }
    }
    c->SetBounds(left, top, width, height);
  }
}

void TWinControl::AlignControls() {
  if (aligning_) {
    return;
  }
  aligning_ = true;
  TRect area = ClientRect();
  auto place = [](TControl* c, TRect r) { c->SetBounds(r.Left, r.Top, r.Width(), r.Height()); };
  for (TControl* c : controls_) {
    if (!c->Visible()) {
      continue;
    }
    switch (c->Align()) {
      case TAlign::Top:
        place(c, {area.Left, area.Top, area.Right, area.Top + c->Height()});
        area.Top += c->Height();
        break;
      case TAlign::Bottom:
        place(c, {area.Left, area.Bottom - c->Height(), area.Right, area.Bottom});
        area.Bottom -= c->Height();
        break;
      case TAlign::Left:
        place(c, {area.Left, area.Top, area.Left + c->Width(), area.Bottom});
        area.Left += c->Width();
        break;
      case TAlign::Right:
        place(c, {area.Right - c->Width(), area.Top, area.Right, area.Bottom});
        area.Right -= c->Width();
        break;
      default:
        break;
    }
  }
  for (TControl* c : controls_) {
    if (c->Visible() && c->Align() == TAlign::Client) {
      place(c, area);
    }
  }
  aligning_ = false;
}

void TWinControl::PaintBackground(TCanvas&) {}

namespace {

TRect GlassAreaOf(TForm* form) {
  return form != nullptr && form->Peer() != nullptr ? form->Peer()->GlassArea() : TRect{};
}

bool Overlaps(const TRect& a, const TRect& b) {
  return !a.IsEmpty() && !b.IsEmpty() && a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom &&
         b.Top < a.Bottom;
}

}  // namespace

void TWinControl::PaintTo(TCanvas& canvas) {
  PaintBackground(canvas);
  ICanvasPeer* peer = canvas.Peer();
  if (peer == nullptr) {
    return;
  }
  const TRect glass = GlassAreaOf(ParentForm());
  for (TControl* child : controls_) {
    if (!child->Visible() || child->Width() <= 0 || child->Height() <= 0) {
      continue;
    }
    peer->Save();
    peer->Translate(child->Left(), child->Top());
    peer->ClipRect({0, 0, child->Width(), child->Height()});
    // Each control starts with a fresh canvas state (font, brush, pen).
    TCanvas childCanvas(peer);
    const TPoint origin = child->OriginInForm();
    const bool onGlass =
        Overlaps(glass, TRect::FromSize(origin.X, origin.Y, child->Width(), child->Height()));
    if (onGlass) {
      child->controlState_ |= ControlState::GlassPaint;
    }
    child->PaintTo(childCanvas);
    child->controlState_ &= ~ControlState::GlassPaint;
    peer->Restore();
  }
}

void TWinControl::PlacementChanged() {
  for (TControl* child : controls_) {
    child->PlacementChanged();
  }
}
