#include "platform/Form.h"

#include "platform/Application.h"

namespace {

// Relies on the eight edge and corner codes being contiguous, 10 to 17, with Left first and
// BottomRight last.
bool IsResizeHitTest(std::intptr_t code) {
  return code >= HitTest::Left && code <= HitTest::BottomRight;
}

TCursor CursorForHitTest(std::intptr_t code) {
  switch (code) {
    case HitTest::Left:
    case HitTest::Right:
      return TCursor::SizeWE;
    case HitTest::Top:
    case HitTest::Bottom:
      return TCursor::SizeNS;
    case HitTest::TopLeft:
    case HitTest::BottomRight:
      return TCursor::SizeNWSE;
    default:
      return TCursor::SizeAll;
  }
}

// Walks up the parents, so a control counts as inside itself. A null control is inside nothing,
// which lets ControlGone pass its pointers unchecked.
bool IsInside(const TControl* control, const TControl* container) {
  for (const TControl* c = control; c != nullptr; c = c->Parent()) {
    if (c == container) {
      return true;
    }
  }
  return false;
}

}  // namespace

TForm::TForm() {
  handle_ = Application().RegisterTarget(*this);
  StoreVisible(false);
}

TForm::~TForm() {
  // With both pointers null, a ReleaseCapture or SetHover(nullptr) that arrives during the
  // teardown returns without touching a control.
  captureControl_ = nullptr;
  hoverControl_ = nullptr;
  peer_.reset();
  Application().UnregisterTarget(handle_);
}

void TForm::AfterConstruction() {
  // The peer comes first, so an OnCreate handler can already work with the native window.
  CreatePeer();
  if (OnCreate) {
    OnCreate(this);
  }
}

void TForm::BeforeDestruction() {
  if (OnDestroy) {
    OnDestroy(this);
  }
}

void TForm::CreateParams(TCreateParams&) {}

void TForm::CreatePeer() {
  TCreateParams params;
  params.Style = style_ | WindowStyle::Popup;
  params.ExStyle = exStyle_;
  // The hook may change the styles and the parent. Its results are stored back before the peer
  // exists, so PushStyles and GetWindowLong both see the final values.
  CreateParams(params);
  style_ = params.Style;
  exStyle_ = params.ExStyle;
  wndParent_ = params.WndParent;

  peer_ = Application().Backend().CreateWindowPeer(*this);
  peer_->SetBorderless(borderStyle_ == TFormBorderStyle::None);
  peer_->SetCaption(Caption());
  PushStyles();
  TForm* main = Application().MainForm();
  // The main form is excluded because it cannot own itself; a form created before there is a main
  // form gets no owner.
  if (wndParent_ == TWindowParent::MainForm && main != nullptr && main != this) {
    peer_->SetOwner(main->Peer());
  }
  peer_->SetBounds(BoundsRect());
  peer_->SetStayOnTop(formStyle_ == TFormStyle::StayOnTop);
  peer_->SetColorKey(transparentColor_, transparentColorValue_);
  // Without an icon of its own a window shows the application's.
  SetIcon(Application().Icon());
  // Native children made by the constructor can be placed now.
  PlacementChanged();
}

void TForm::PushStyles() {
  if (peer_) {
    peer_->SetStyles(style_, exStyle_);
  }
}

void TForm::TextChanged() {
  if (peer_) {
    peer_->SetCaption(Caption());
  }
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  if (peer_) {
    peer_->SetBorderless(style == TFormBorderStyle::None);
  }
}

void TForm::SetFormStyle(TFormStyle style) {
  formStyle_ = style;
  if (peer_) {
    peer_->SetStayOnTop(style == TFormStyle::StayOnTop);
  }
}

void TForm::SetIcon(const TPicture& icon) {
  if (peer_) {
    peer_->SetIcon(icon.HasGraphic() ? icon.Graphic()->Pixels() : nullptr);
  }
}

void TForm::SetTransparentColor(bool enabled) {
  transparentColor_ = enabled;
  if (peer_) {
    peer_->SetColorKey(transparentColor_, transparentColorValue_);
  }
}

void TForm::SetTransparentColorValue(TColor key) {
  transparentColorValue_ = key;
  if (peer_) {
    peer_->SetColorKey(transparentColor_, transparentColorValue_);
  }
}

void TForm::SetVisible(bool visible) {
  if (visible == Visible()) {
    return;
  }
  if (visible) {
    // Placement comes before OnShow, so the handler sees the final position and may still change
    // it. The state is stored before the handler runs, so a nested SetVisible(true) returns at
    // once.
    PlaceOnFirstShow();
    StoreVisible(true);
    DoShow();
    // The window is shown even when OnShow hid it meanwhile.
    StoreVisible(true);
    switch (windowState_) {
      case TWindowState::Maximized:
        ShowPeer(ShowCmd::ShowMaximized);
        break;
      case TWindowState::Minimized:
        ShowPeer(ShowCmd::ShowMinimized);
        break;
      case TWindowState::Normal:
        ShowPeer(ShowCmd::ShowNormal);
        break;
    }
    return;
  }
  // Stored first, so handlers called while hiding already find the form invisible and a nested
  // hide through SetVisible does nothing. OnHide runs last, after the peer has been hidden.
  StoreVisible(false);
  HidePeer();
  DoHide();
}

void TForm::DoShow() {
  if (OnShow) {
    OnShow(this);
  }
}

void TForm::DoHide() {
  if (OnHide) {
    OnHide(this);
  }
}

void TForm::PlaceOnFirstShow() {
  if (shownOnce_) {
    return;
  }
  // Set even for a designed position: a later change of position_ no longer moves a form that has
  // been shown.
  shownOnce_ = true;
  if (position_ == TPosition::Designed) {
    return;
  }
  TRect screen = Application().ScreenRect();
  // Centres on the whole screen, not the work area. A 400 by 300 form on a 1920 by 1080 screen at
  // the origin lands at 760, 390.
  SetBounds(screen.Left + (screen.Width() - Width()) / 2,
            screen.Top + (screen.Height() - Height()) / 2, Width(), Height());
}

void TForm::ShowPeer(int showCmd) {
  ++showCount_;
  // The message goes out before the peer changes, with 1 for showing; HidePeer sends 0. A handler
  // for it therefore runs while the native window is still in its former state.
  Perform(Msg::ShowWindow, 1, 0);
  if (peer_) {
    peer_->Show(showCmd);
  }
}

void TForm::HidePeer() {
  Perform(Msg::ShowWindow, 0, 0);
  // A hidden window must not keep the pointer. Clearing the hover also sends the leave message, so
  // the control does not stay highlighted until the next show.
  ReleaseCapture();
  SetHover(nullptr);
  if (peer_) {
    peer_->Show(ShowCmd::Hide);
  }
}

// Shows or hides by native command. Unlike SetVisible it calls neither DoShow nor DoHide, and it
// passes a show command to the peer even when the form is already visible.
void TForm::ShowWindow(int showCmd) {
  if (showCmd == ShowCmd::Hide) {
    // The stored flag and the peer can disagree, so either one being visible is enough to hide.
    if (Visible() || (peer_ && peer_->IsVisible())) {
      StoreVisible(false);
      HidePeer();
    }
    return;
  }
  PlaceOnFirstShow();
  StoreVisible(true);
  switch (showCmd) {
    case ShowCmd::ShowMinimized:
    case ShowCmd::Minimize:
      // Only the state is recorded here; the command passed to ShowPeer below does the minimizing.
      // The maximized and normal cases use SetWindowState because they also change the bounds.
      windowState_ = TWindowState::Minimized;
      break;
    case ShowCmd::ShowMaximized:
      SetWindowState(TWindowState::Maximized);
      break;
    case ShowCmd::ShowNormal:
    case ShowCmd::Restore:
      if (windowState_ != TWindowState::Normal) {
        SetWindowState(TWindowState::Normal);
      }
      break;
    default:
      break;
  }
  ShowPeer(showCmd);
}

void TForm::WhenOnScreen(std::function<void()> handler) {
  if (!peer_) {
    return;  // the form is on its way out
  }
  peer_->WhenPresented([handler = std::move(handler)] { RunGuarded(handler); });
}

void TForm::SetWindowState(TWindowState state) {
  if (state == TWindowState::Maximized && windowState_ != TWindowState::Maximized) {
    // Saved only on entering the maximized state. Maximizing again would otherwise overwrite the
    // normal bounds with the maximized ones. The new state is set before ApplyBounds, so move and
    // size handlers already see it.
    restoredBounds_ = BoundsRect();
    windowState_ = state;
    ApplyBounds(MaximizedBounds(), true);
  } else if (state == TWindowState::Normal && windowState_ == TWindowState::Maximized) {
    windowState_ = state;
    if (restoredBounds_) {
      ApplyBounds(*restoredBounds_, true);
    }
  }
  windowState_ = state;
  if (peer_) {
    peer_->SetWindowState(state);
  }
}

TRect TForm::MaximizedBounds() {
  TRect work = Application().WorkArea();
  TRect screen = Application().ScreenRect();
  // Starts from the work area and lets a GetMinMaxInfo handler edit the structure in place through
  // the pointer in LParam. The call is synchronous, so the local outlives its use. Without a
  // handler the form fills the work area.
  TMinMaxInfo info{{work.Width(), work.Height()},
                   {work.Left, work.Top},
                   {0, 0},
                   {screen.Width(), screen.Height()}};
  Perform(Msg::GetMinMaxInfo, 0, reinterpret_cast<std::intptr_t>(&info));
  return TRect::FromSize(info.MaxPosition.X, info.MaxPosition.Y, info.MaxSize.X, info.MaxSize.Y);
}

void TForm::SetAlign(TAlign align) {
  TWinControl::SetAlign(align);
  if (align == TAlign::Client) {
    // A form has no parent area to fill, so client alignment takes the work area as it is at this
    // moment.
    TRect work = Application().WorkArea();
    SetBounds(work.Left, work.Top, work.Width(), work.Height());
  }
}

void TForm::SetBounds(int left, int top, int width, int height) {
  ApplyBounds(TRect::FromSize(left, top, width, height), true);
}

// Stores new bounds and reports the move (WM_MOVE) and the size change
// (WM_SIZE, OnResize) the way the system does, once per real change.
void TForm::ApplyBounds(const TRect& bounds, bool toPeer) {
  TRect old = BoundsRect();
  if (bounds == old) {
    return;
  }
  // The new bounds are stored before the peer is told. If the peer reports the same bounds back
  // through PeerMoved or PeerResized, the comparison above ends the round trip. Handlers also read
  // the new values.
  TWinControl::SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  if (toPeer && peer_) {
    peer_->SetBounds(bounds);
  }
  if (bounds.TopLeft() != old.TopLeft()) {
    Perform(Msg::Move, 0, PointToLParam(bounds.Left, bounds.Top));
  }
  if (bounds.Width() != old.Width() || bounds.Height() != old.Height()) {
    Perform(Msg::Size, 0, PointToLParam(bounds.Width(), bounds.Height()));
    if (OnResize) {
      OnResize(this);
    }
  }
}

void TForm::SetWindowPos(WindowPos::InsertAfter insertAfter, int x, int y, int width, int height,
                         unsigned flags) {
  TRect bounds = BoundsRect();
  // Position and size are merged into one rectangle first, so a call that changes both reaches
  // ApplyBounds once. With NoMove set, x and y are ignored; with NoSize, width and height are.
  if (!(flags & WindowPos::NoMove)) {
    bounds = TRect::FromSize(x, y, bounds.Width(), bounds.Height());
  }
  if (!(flags & WindowPos::NoSize)) {
    bounds = TRect::FromSize(bounds.Left, bounds.Top, width, height);
  }
  ApplyBounds(bounds, true);
  if (!(flags & WindowPos::NoZOrder) && peer_) {
    switch (insertAfter) {
      case WindowPos::InsertAfter::Top:
        peer_->BringToTop();
        break;
      case WindowPos::InsertAfter::TopMost:
        peer_->SetStayOnTop(true);
        break;
      case WindowPos::InsertAfter::NoTopMost:
        peer_->SetStayOnTop(false);
        break;
      case WindowPos::InsertAfter::Bottom:
        break;
    }
  }
  // Showing comes last, so the window appears with its new bounds and order. ShowWindow wins when
  // both show and hide flags are given.
  if (flags & WindowPos::ShowWindow) {
    ShowWindow((flags & WindowPos::NoActivate) ? ShowCmd::ShowNA : ShowCmd::ShowNormal);
  } else if (flags & WindowPos::HideWindow) {
    ShowWindow(ShowCmd::Hide);
  }
}

std::uint32_t TForm::GetWindowLong(int index) const {
  if (index == WindowLong::ExStyle) {
    return exStyle_;
  }
  // The visible bit is derived from the form's state and never kept in style_; SetWindowLong
  // strips it for the same reason. Writing back a value read here therefore cannot show or hide
  // the form. Indexes other than ExStyle mean the normal style.
  return Visible() ? (style_ | WindowStyle::Visible) : style_;
}

void TForm::SetWindowLong(int index, std::uint32_t value) {
  if (index == WindowLong::ExStyle) {
    exStyle_ = value;
  } else {
    style_ = value & ~WindowStyle::Visible;
  }
  PushStyles();
}

bool TForm::UpdateLayeredWindow(const TGraphic& picture, std::uint8_t constantAlpha) {
  if (!(exStyle_ & ExStyle::Layered) || picture.Empty()) {
    return false;
  }
  layered_ = true;
  ApplyBounds(TRect::FromSize(Left(), Top(), picture.Width(), picture.Height()), true);
  if (peer_) {
    // Only a scaled display decodes the sharper version.
    std::shared_ptr<const TPixels> sharp = DeviceScale() >= 2 ? picture.Pixels2x() : nullptr;
    peer_->SetLayeredPicture(picture.SharedPixels(), std::move(sharp), constantAlpha);
  }
  return true;
}

void TForm::SetForeground() {
  if (peer_) {
    peer_->SetForeground();
  }
}

void TForm::SetActive() {
  if (peer_) {
    peer_->SetActive();
  }
}

void TForm::Close() {
  TCloseAction action = TCloseAction::Hide;
  if (OnClose) {
    OnClose(this, action);
  }
  // Tested before the main form check, so an OnClose handler can keep even the main form open. For
  // the main form every other action ends the application.
  if (action == TCloseAction::None) {
    return;
  }
  if (Application().MainForm() == this) {
    Application().Terminate();
    return;
  }
  switch (action) {
    case TCloseAction::Hide:
      Hide();
      break;
    case TCloseAction::Minimize:
      SetWindowState(TWindowState::Minimized);
      break;
    case TCloseAction::Free:
      // Deletion is deferred, since Close may be running inside one of this form's own handlers.
      Release();
      break;
    case TCloseAction::None:
      break;
  }
}

void TForm::Release() {
  Application().ReleaseFormLater(*this);
}

void TForm::SetMessageHandler(unsigned msg, std::function<void(TMessage&)> handler) {
  handlers_[msg] = std::move(handler);
}

// A registered handler replaces the default processing of its message. One that wants the default
// as well has to call DefaultHandler itself.
void TForm::WndProc(TMessage& message) {
  auto it = handlers_.find(message.Msg);
  if (it != handlers_.end()) {
    it->second(message);
    return;
  }
  DefaultHandler(message);
}

void TForm::DefaultHandler(TMessage& message) {
  switch (message.Msg) {
    case Msg::Close:
      Close();
      break;
    case Msg::CmEnabledChanged:
    case Msg::CmMouseEnter:
    case Msg::CmMouseLeave:
      TWinControl::WndProc(message);
      break;
    default:
      DefWindowProc(message);
      break;
  }
}

void TForm::DefWindowProc(TMessage& message) {
  switch (message.Msg) {
    case Msg::NcHitTest: {
      TPoint p{LParamX(message.LParam), LParamY(message.LParam)};
      // The point is in screen coordinates, like the form's bounds. The default answer never names
      // a caption or an edge, so dragging by the client area needs a handler that returns such a
      // code.
      message.Result = BoundsRect().Contains(p) ? HitTest::Client : HitTest::Nowhere;
      break;
    }
    case Msg::SysCommand:
      SystemCommand(message);
      break;
    case Msg::Close:
      Close();
      break;
    default:
      message.Result = 0;
      break;
  }
}

void TForm::SystemCommand(TMessage& message) {
  switch (message.WParam & SysCmd::CodeMask) {
    case SysCmd::Move:
      // The drag takes over the pointer; a control still holding the capture would go on receiving
      // the mouse events.
      ReleaseCapture();
      if (peer_) {
        peer_->BeginMoveDrag(Application().CursorPos());
      }
      break;
    case SysCmd::Size: {
      // The low bits name the edge (1 left ... 8 bottom right), which is the
      // hit-test code minus 9.
      std::uintptr_t edge = message.WParam & 0xF;
      // Edge 8 becomes code 17, the bottom right corner. An edge of 0 or above 8 starts nothing.
      if (edge >= 1 && edge <= 8 && peer_) {
        ReleaseCapture();
        peer_->BeginResizeDrag(static_cast<int>(edge) + 9, Application().CursorPos());
      }
      break;
    }
    case SysCmd::Minimize:
      SetWindowState(TWindowState::Minimized);
      break;
    case SysCmd::Maximize:
      SetWindowState(TWindowState::Maximized);
      break;
    case SysCmd::Restore:
      SetWindowState(TWindowState::Normal);
      break;
    case SysCmd::Close:
      // Sent as a message, not called directly, so a handler registered for Close can step in.
      Perform(Msg::Close, 0, 0);
      break;
    default:
      break;
  }
}

void TForm::InvalidateClientRect(const TRect& rect) {
  if (peer_ && !layered_) {
    peer_->Invalidate(rect);
  }
}

void TForm::UpdateNow() {
  if (peer_) {
    peer_->Update();
  }
}

void TForm::SetCaptureControl(TControl* control) {
  captureControl_ = control;
  if (peer_) {
    peer_->SetCapture(control != nullptr);
  }
}

void TForm::ReleaseCapture() {
  if (captureControl_ != nullptr) {
    SetCaptureControl(nullptr);
  }
}

// Drops pointers to a control that is going away, or to anything inside it. The hover is cleared
// without a leave message, because its receiver may be half destroyed.
void TForm::ControlGone(TControl& control) {
  if (IsInside(captureControl_, &control)) {
    SetCaptureControl(nullptr);
  }
  if (IsInside(hoverControl_, &control)) {
    hoverControl_ = nullptr;
  }
}

void TForm::PaintBackground(TCanvas& canvas) {
  canvas.Brush().Color = Color();
  canvas.Brush().Style = TBrushStyle::Solid;
  canvas.FillRect(ClientRect());
}

void TForm::PeerPaint(TCanvas& canvas, const TRect&) {
  RunGuarded([&] {
    if (layered_) {
      return;
    }
    PaintTo(canvas);
  });
}

bool TForm::StartDragFromHitTest(TPoint client) {
  TPoint screen = ClientToScreen(client);
  // Asks through Perform, so a registered NcHitTest handler decides which parts act as caption or
  // edge. The peer is checked after the call because a handler may have run in between.
  std::intptr_t code = Perform(Msg::NcHitTest, 0, PointToLParam(screen.X, screen.Y));
  if (!peer_) {
    return false;
  }
  if (IsResizeHitTest(code)) {
    peer_->BeginResizeDrag(static_cast<int>(code), screen);
    return true;
  }
  if (code == HitTest::Caption) {
    peer_->BeginMoveDrag(screen);
    return true;
  }
  return false;
}

// The control that gets a mouse event: the one holding the capture, or else
// the innermost enabled control under the pointer (the form itself when none).
TControl* TForm::RouteTarget(TPoint client, TPoint& local) {
  TControl* target =
      captureControl_ != nullptr ? captureControl_ : InnermostControlAt(client, false);
  TPoint origin = target == this ? TPoint{} : target->OriginInForm();
  // A control at 20, 30 in the form receives the point 25, 50 as 5, 20. Under a capture the result
  // can be negative or lie beyond the control's size.
  local = {client.X - origin.X, client.Y - origin.Y};
  return target;
}

void TForm::PeerMouseDown(TMouseButton button, TShiftState shift, TPoint client) {
  RunGuarded([&] {
    // A press that starts a window drag is not passed to any control. While a control holds the
    // capture, the hit test is skipped and the press goes to that control.
    if (button == TMouseButton::Left && captureControl_ == nullptr &&
        StartDragFromHitTest(client)) {
      return;
    }
    TPoint local;
    RouteTarget(client, local)->InputMouseDown(button, shift, local);
  });
}

void TForm::PeerDoubleClick(TMouseButton button, TShiftState shift, TPoint client) {
  RunGuarded([&] {
    TPoint local;
    RouteTarget(client, local)->InputDoubleClick(button, shift, local);
  });
}

void TForm::PeerMouseUp(TMouseButton button, TShiftState shift, TPoint client) {
  RunGuarded([&] {
    TPoint local;
    RouteTarget(client, local)->InputMouseUp(button, shift, local);
  });
}

void TForm::PeerMouseMove(TShiftState shift, TPoint client) {
  RunGuarded([&] {
    // Hover follows the pointer, captured or not, disabled controls included.
    SetHover(InnermostControlAt(client, true));
    UpdateCursor(client);
    TPoint local;
    RouteTarget(client, local)->InputMouseMove(shift, local);
  });
}

void TForm::PeerMouseLeave() {
  RunGuarded([&] {
    // During a capture the hover stays until the next move or release from the window, since the
    // pointer may only be passing outside.
    if (captureControl_ == nullptr) {
      SetHover(nullptr);
    }
  });
}

void TForm::SetHover(TControl* control) {
  if (control == hoverControl_) {
    return;
  }
  TControl* old = hoverControl_;
  // Stored before the messages go out, so a handler that removes a control reaches the current
  // pointer through ControlGone.
  hoverControl_ = control;
  if (old != nullptr) {
    old->Perform(Msg::CmMouseLeave, 0, 0);
  }
  // The leave handler may have removed the new control.
  if (control != nullptr && hoverControl_ == control) {
    control->Perform(Msg::CmMouseEnter, 0, 0);
  }
}

void TForm::UpdateCursor(TPoint client) {
  if (!peer_) {
    return;
  }
  // Edge cursors are left out during a capture, when a press would not start a resize either.
  if (captureControl_ == nullptr) {
    TPoint screen = ClientToScreen(client);
    std::intptr_t code = Perform(Msg::NcHitTest, 0, PointToLParam(screen.X, screen.Y));
    if (IsResizeHitTest(code)) {
      peer_->SetCursor(CursorForHitTest(code));
      return;
    }
  }
  peer_->SetCursor(hoverControl_ != nullptr ? hoverControl_->Cursor() : Cursor());
}

bool TForm::PeerKey(THandle target, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
  bool handled = false;
  RunGuarded([&] {
    // A target of 0 stands for the form itself. Hooks see the message first, and one that handles
    // it stops the delivery.
    TMsg queued{target != 0 ? target : handle_, msg, wParam, lParam};
    handled = Application().RunMessageHooks(queued);
    if (handled) {
      return;
    }
    if (IMessageTarget* receiver = Application().FindTarget(queued.Handle)) {
      TMessage message{queued.Message, queued.WParam, queued.LParam, 0};
      receiver->WndProc(message);
    }
  });
  // True only when a hook took the key; a message delivered to its receiver still returns false.
  return handled;
}

void TForm::PeerMoved(TPoint topLeft) {
  // The native window is already there, so false keeps the new position from being sent back to
  // it. PeerResized does the same for the size.
  RunGuarded([&] { ApplyBounds(TRect::FromSize(topLeft.X, topLeft.Y, Width(), Height()), false); });
}

void TForm::PeerResized(TSize clientSize) {
  RunGuarded([&] {
    ApplyBounds(TRect::FromSize(Left(), Top(), clientSize.Width, clientSize.Height), false);
  });
}

void TForm::PeerStateChanged(TWindowState state) {
  windowState_ = state;
}

void TForm::PeerActivated(bool active) {
  RunGuarded([&] {
    active_ = active;
    Application().FormActivated(*this, active);
  });
}

void TForm::PeerCloseRequested() {
  // Takes the same path as a close from the system menu: SysCommand, then Close, then OnClose. A
  // handler registered for either message can stop it on the way.
  RunGuarded([&] { Perform(Msg::SysCommand, SysCmd::Close, 0); });
}

void TForm::PeerMinMaxInfo(TMinMaxInfo& info) {
  RunGuarded([&] { Perform(Msg::GetMinMaxInfo, 0, reinterpret_cast<std::intptr_t>(&info)); });
}
