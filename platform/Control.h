#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/Font.h"
#include "platform/Messages.h"
#include "platform/Types.h"

class TWinControl;
class TForm;

using TMouseEvent =
    std::function<void(TComponent* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TComponent* Sender, TShiftState Shift, int X, int Y)>;

enum class TAlign { None, Top, Bottom, Left, Right, Client, Custom };

// Size limits of a control; 0 is no limit.
struct TSizeConstraints {
  int MinWidth = 0;
  int MinHeight = 0;
  int MaxWidth = 0;
  int MaxHeight = 0;
};

enum class TAnchor : std::uint8_t { Left = 1, Top = 2, Right = 4, Bottom = 8 };

class TAnchors {
 public:
  constexpr TAnchors() = default;
  constexpr TAnchors(TAnchor a) : bits_(static_cast<std::uint8_t>(a)) {}
  constexpr TAnchors operator|(TAnchors other) const {
    TAnchors r;
    r.bits_ = static_cast<std::uint8_t>(bits_ | other.bits_);
    return r;
  }
  constexpr bool Contains(TAnchor a) const { return (bits_ & static_cast<std::uint8_t>(a)) != 0; }
  friend constexpr bool operator==(TAnchors, TAnchors) = default;

 private:
  std::uint8_t bits_ = 0;
};

constexpr TAnchors operator|(TAnchor a, TAnchor b) {
  return TAnchors(a) | TAnchors(b);
}

// Behaviour flags of a control.
namespace ControlStyle {
constexpr unsigned CaptureMouse = 0x0001;  // a left press captures the mouse until the release
constexpr unsigned ClickEvents = 0x0002;   // press and release inside make a click
constexpr unsigned SetCaption = 0x0004;
constexpr unsigned Opaque = 0x0008;        // covers everything beneath it
constexpr unsigned DoubleClicks = 0x0010;  // double clicks are reported as such
constexpr unsigned Replicatable = 0x0020;
constexpr unsigned Pannable = 0x0040;
constexpr unsigned Gestures = 0x0080;
}  // namespace ControlStyle

// Transient states of a control.
namespace ControlState {
constexpr unsigned Clicked = 0x0001;     // a left press is waiting for its release
constexpr unsigned GlassPaint = 0x0002;  // painted onto a composited glass area
}  // namespace ControlState

namespace ComponentState {
constexpr unsigned Loading = 0x0001;
constexpr unsigned Designing = 0x0002;
}  // namespace ComponentState

// A visual element inside a form. Coordinates are relative to the parent's
// client area. Windowless controls are painted by their parent and receive
// the mouse input that falls on them through the form.
class TControl : public TComponent {
 public:
  TControl();
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  // The form at the top of the parent chain (the control itself for a form).
  TForm* ParentForm();

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  TRect BoundsRect() const { return TRect::FromSize(left_, top_, width_, height_); }
  virtual void SetBounds(int left, int top, int width, int height);
  void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
  void SetTop(int top) { SetBounds(left_, top, width_, height_); }
  void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
  void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
  virtual TRect ClientRect() const { return {0, 0, width_, height_}; }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible together with every parent.
  virtual bool Showing() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  TAlign Align() const { return align_; }
  virtual void SetAlign(TAlign align);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors anchors) { anchors_ = anchors; }
  const TSizeConstraints& Constraints() const { return constraints_; }
  void SetConstraints(const TSizeConstraints& constraints);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  // Proposes a size for auto-sizing; returns whether it did.
  virtual bool CanAutoSize(int& newWidth, int& newHeight);
  // Applies CanAutoSize when AutoSize is on.
  void AdjustSize();

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor) { cursor_ = cursor; }

  unsigned ControlStyle() const { return controlStyle_; }
  void SetControlStyle(unsigned style) { controlStyle_ = style; }
  unsigned ControlState() const { return controlState_; }
  void SetControlState(unsigned state) { controlState_ = state; }
  unsigned ComponentState() const { return componentState_; }
  void SetComponentState(unsigned state) { componentState_ = state; }

  // Asks for a repaint of the control's area; Update paints it now.
  virtual void Invalidate();
  void Update();
  void Repaint();

  std::intptr_t Perform(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);
  virtual void WndProc(TMessage& message);

  bool MouseCapture() const;
  void SetMouseCapture(bool capture);

  TPoint ClientToScreen(TPoint point);
  TPoint ScreenToClient(TPoint point);
  // The control's client origin in its form's client coordinates.
  TPoint OriginInForm() const;

  // Draws the control; `canvas` is translated to its origin and clipped to it.
  virtual void PaintTo(TCanvas& canvas);

  // Input from the form, in the control's client coordinates.
  void InputMouseDown(TMouseButton button, TShiftState shift, TPoint point);
  void InputDoubleClick(TMouseButton button, TShiftState shift, TPoint point);
  void InputMouseUp(TMouseButton button, TShiftState shift, TPoint point);
  void InputMouseMove(TShiftState shift, TPoint point);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void CMMouseEnter(TMessage& message);
  virtual void CMMouseLeave(TMessage& message);
  virtual void CMEnabledChanged(TMessage& message);
  virtual void TextChanged() { Invalidate(); }
  virtual void FontChanged() { Invalidate(); }
  // The control's place on the form or its showing state may have changed.
  virtual void PlacementChanged() {}
  // Records visibility without the side effects of SetVisible.
  void StoreVisible(bool visible) { visible_ = visible; }
  friend class TWinControl;

 private:
  void RequestParentRealign();

  TWinControl* parent_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  TAlign align_ = TAlign::None;
  TAnchors anchors_ = TAnchor::Left | TAnchor::Top;
  TSizeConstraints constraints_;
  bool autoSize_ = false;
  std::string caption_;
  TFont font_;
  TColor color_ = clBtnFace;
  TCursor cursor_ = TCursor::Default;
  unsigned controlStyle_ = ControlStyle::CaptureMouse | ControlStyle::ClickEvents |
                           ControlStyle::SetCaption | ControlStyle::DoubleClicks;
  unsigned controlState_ = 0;
  unsigned componentState_ = 0;
};

// A windowless control painted by its parent on the parent's surface.
class TGraphicControl : public TControl {
 public:
  void PaintTo(TCanvas& canvas) override;

 protected:
  // Draws on the parent's surface, translated to the control and clipped to it.
  virtual void Paint(TCanvas& canvas) = 0;
};

// A control that holds other controls (forms, panels, frames).
class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  const std::vector<TControl*>& Controls() const { return controls_; }
  // The topmost child at `point` (client coordinates) that is visible and,
  // unless allowDisabled, enabled.
  TControl* ControlAtPos(TPoint point, bool allowDisabled) const;
  // Descends through containers to the innermost control at `point`; returns
  // this control when no child is there.
  TControl* InnermostControlAt(TPoint point, bool allowDisabled);

  void SetBounds(int left, int top, int width, int height) override;
  void PaintTo(TCanvas& canvas) override;
  // Lays the aligned children out in the client area.
  void AlignControls();
  void BringToFront(TControl& child);

 protected:
  virtual void PaintBackground(TCanvas& canvas);
  void PlacementChanged() override;

 private:
  friend class TControl;
  void InsertControl(TControl& control);
  void RemoveControl(TControl& control);
  void ApplyAnchors(int oldWidth, int oldHeight);

  std::vector<TControl*> controls_;
  bool aligning_ = false;
};
