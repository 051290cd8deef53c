/*
 * Keeps a top-level window as plain fields, with traffic in two directions. Calls from the form
 * are stored or counted for tests to read, and changes of stacking or activation go on to the
 * shared backend. The Simulate* calls go the other way: they first update the bounds, state or
 * cursor position concerned, then notify the client, and mostly pump the backend so that posted
 * work is done before they return. Pixels are produced on demand by Paint, and presentation
 * callbacks wait until the backend's loop reports them.
 */
#include "tests/support/headless/HeadlessWindow.h"

#include <algorithm>
#include <utility>

#include "platform/Canvas.h"
#include "platform/CanvasPeer.h"
#include "platform/Messages.h"
#include "tests/support/headless/HeadlessBackend.h"

HeadlessWindow::HeadlessWindow(HeadlessBackend& backend, IWindowPeerClient& client,
                               std::uint64_t id)
    : backend_(backend), client_(client), id_(id) {}

HeadlessWindow::~HeadlessWindow() {
  // The backend lists its windows by raw pointer, so it has to be told, and it must still exist at
  // this point.
  backend_.WindowGone(*this);
}

void HeadlessWindow::WhenPresented(std::function<void()> presented) {
  presentedWaiters_.push_back(std::move(presented));
  // The callback is not run from here; the wake makes the loop come round and report it.
  backend_.Wake();
}

void HeadlessWindow::HoldPresentation(bool hold) {
  holdPresentation_ = hold;
  // Wakes that came in during the hold reported nothing, so releasing it needs a new one if
  // callbacks are still waiting.
  if (!hold && !presentedWaiters_.empty()) {
    backend_.Wake();
  }
}

// Takes the whole list before running it, so a callback registered by a waiter goes into the new
// list and is left for a later report. While presentation is held, the list stays untouched.
void HeadlessWindow::ReportPresented() {
  if (holdPresentation_) {
    return;
  }
  // A waiter may free this window; the backend then stops reporting.
  for (auto waiters = std::exchange(presentedWaiters_, {}); auto& waiter : waiters) {
    if (!backend_.IsWindow(this)) {
      return;
    }
    waiter();
  }
}

// Records the command, then applies it. Hiding returns early and leaves the window state alone, so
// a maximized window is still marked maximized while hidden. Commands without a case, such as
// ShowNA, make the window visible in its present state.
void HeadlessWindow::Show(int showCmd) {
  showCalls_.push_back(showCmd);
  switch (showCmd) {
    case ShowCmd::Hide:
      visible_ = false;
      if (backend_.ActiveWindow() == this) {
        backend_.Activate(nullptr);
      }
      return;
    case ShowCmd::ShowMinimized:
    case ShowCmd::Minimize:
      state_ = TWindowState::Minimized;
      break;
    case ShowCmd::ShowMaximized:
      state_ = TWindowState::Maximized;
      break;
    case ShowCmd::ShowNormal:
    case ShowCmd::Restore:
      state_ = TWindowState::Normal;
      break;
    default:
      break;
  }
  bool wasVisible = visible_;
  visible_ = true;
  needsPaint_ = true;
  // Only the change from hidden to visible raises the window here; showing a visible one again
  // does not.
  if (!wasVisible) {
    backend_.Raise(*this);
  }
  // A minimized window counts as visible but must not become the active one, and the two
  // no-activate commands leave activation where it was.
  bool activates = showCmd != ShowCmd::ShowNA && showCmd != ShowCmd::ShowNoActivate &&
                   showCmd != ShowCmd::ShowMinimized && showCmd != ShowCmd::Minimize;
  if (activates) {
    backend_.Activate(this);
  }
}

void HeadlessWindow::BringToTop() {
  backend_.Raise(*this);
}

void HeadlessWindow::SetStyles(std::uint32_t style, std::uint32_t exStyle) {
  style_ = style;
  exStyle_ = exStyle;
}

bool HeadlessWindow::InTaskbar() const {
  if (exStyle_ & ExStyle::ToolWindow) {
    return false;
  }
  return (exStyle_ & ExStyle::AppWindow) || owner_ == nullptr;
}

int HeadlessWindow::DeviceScale() const {
  return backend_.DeviceScale();
}

void HeadlessWindow::SetLayeredPicture(std::shared_ptr<const TPixels> picture,
                                       std::shared_ptr<const TPixels> picture2x,
                                       std::uint8_t constantAlpha) {
  layeredAlpha_ = constantAlpha;
  // The double-size picture is kept only together with a normal one; a null picture drops both.
  layered2x_ = picture ? std::move(picture2x) : nullptr;
  if (picture == nullptr) {
    layered_.reset();
    return;
  }
  // Works on a private copy because the shared picture is const and the constant alpha is
  // multiplied into it.
  layered_ = std::make_unique<TPixels>(*picture);
  for (int y = 0; y < layered_->Height(); ++y) {
    std::uint32_t* row = layered_->Row(y);
    for (int x = 0; x < layered_->Width(); ++x) {
      std::uint32_t faded = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t channel = (row[x] >> shift) & 0xFF;
        // All four channels are scaled alike, which keeps premultiplied pixels consistent; adding
        // 127 rounds to nearest. A channel of 200 with a constant alpha of 128 becomes 25727 / 255
        // = 100.
        faded |= ((channel * constantAlpha + 127) / 255) << shift;
      }
      row[x] = faded;
    }
  }
  // The window takes its size from the picture and keeps its top-left corner.
  bounds_ = TRect::FromSize(bounds_.Left, bounds_.Top, layered_->Width(), layered_->Height());
}

void HeadlessWindow::SetColorKey(bool enabled, TColor key) {
  colorKeyEnabled_ = enabled;
  colorKey_ = key;
}

void HeadlessWindow::Invalidate(const TRect&) {
  needsPaint_ = true;
}

void HeadlessWindow::BeginMoveDrag(TPoint) {
  ++moveDrags_;
}

void HeadlessWindow::BeginResizeDrag(int hitTest, TPoint) {
  resizeDrags_.push_back(hitTest);
}

void HeadlessWindow::SetForeground() {
  ++foregroundCalls_;
  backend_.Raise(*this);
}

void HeadlessWindow::SetActive() {
  ++activeCalls_;
  backend_.Activate(this);
}

void HeadlessWindow::PlaceNativeChild(INativeChildPeer& child, const TRect& bounds, bool visible) {
  // Keyed by the child's address, so placing a child again replaces its earlier entry.
  children_[&child] = {bounds, visible};
}

// A layered picture is returned as it is, without asking the form to paint. Otherwise the form
// paints into painted_, and the returned reference shows new content after the next call.
const TPixels& HeadlessWindow::Paint() {
  if (layered_) {
    return *layered_;
  }
  const TSize size = ClientSize();
  // The buffer is at least 1 by 1 even for an empty client area, while the form is still given the
  // true size.
  painted_ = TPixels({std::max(size.Width, 1), std::max(size.Height, 1)});
  {
    const std::unique_ptr<ICanvasPeer> peer = CanvasPeerOnPixels(painted_);
    TCanvas canvas(peer.get());
    client_.PeerPaint(canvas, {0, 0, size.Width, size.Height});
  }
  needsPaint_ = false;
  return painted_;
}

TColor HeadlessWindow::PixelAt(int x, int y) {
  std::uint32_t argb = Paint().At(x, y);
  std::uint32_t a = argb >> 24;
  // Undoes the premultiplication, with rounding, and avoids dividing by zero for a fully
  // transparent pixel. Stored at alpha 128, a channel of 115 comes back as 29389 / 128 = 229.
  auto unpremultiply = [a](std::uint32_t c) { return a == 0 ? 0u : (c * 255 + a / 2) / a; };
  std::uint8_t r = static_cast<std::uint8_t>(unpremultiply((argb >> 16) & 0xFF));
  std::uint8_t g = static_cast<std::uint8_t>(unpremultiply((argb >> 8) & 0xFF));
  std::uint8_t b = static_cast<std::uint8_t>(unpremultiply(argb & 0xFF));
  return RGBColor(r, g, b);
}

std::uint8_t HeadlessWindow::AlphaAt(int x, int y) {
  return Paint().At(x, y) >> 24;
}

void HeadlessWindow::SimulateMouseDown(TMouseButton button, TPoint client, TShiftState shift) {
  // The cursor is placed before the client hears of the press, so a handler asking for the pointer
  // position gets the matching screen point: client (20, 10) in a window at (100, 50) is (120,
  // 60).
  backend_.SetCursorPos({bounds_.Left + client.X, bounds_.Top + client.Y});
  client_.PeerMouseDown(button, shift, client);
  backend_.Pump();
}

void HeadlessWindow::SimulateMouseUp(TMouseButton button, TPoint client, TShiftState shift) {
  backend_.SetCursorPos({bounds_.Left + client.X, bounds_.Top + client.Y});
  client_.PeerMouseUp(button, shift, client);
  backend_.Pump();
}

void HeadlessWindow::SimulateMouseMove(TPoint client, TShiftState shift) {
  backend_.SetCursorPos({bounds_.Left + client.X, bounds_.Top + client.Y});
  client_.PeerMouseMove(shift, client);
  backend_.Pump();
}

void HeadlessWindow::SimulateDoubleClick(TMouseButton button, TPoint client, TShiftState shift) {
  backend_.SetCursorPos({bounds_.Left + client.X, bounds_.Top + client.Y});
  client_.PeerDoubleClick(button, shift, client);
  backend_.Pump();
}

void HeadlessWindow::SimulateMouseLeave() {
  client_.PeerMouseLeave();
  backend_.Pump();
}

void HeadlessWindow::SimulateClick(TPoint client, TMouseButton button) {
  // The press reports its own button as held and the release reports none. Any button other than
  // left or right is treated as the middle one.
  TShiftState held = button == TMouseButton::Left    ? TShiftState(TShift::Left)
                     : button == TMouseButton::Right ? TShiftState(TShift::Right)
                                                     : TShiftState(TShift::Middle);
  SimulateMouseMove(client);
  SimulateMouseDown(button, client, held);
  SimulateMouseUp(button, client);
}

bool HeadlessWindow::SimulateKey(unsigned msg, std::uintptr_t key, std::intptr_t lParam,
                                 THandle target) {
  // The answer is the client's direct one, taken before the posted work is pumped.
  bool consumed = client_.PeerKey(target, msg, key, lParam);
  backend_.Pump();
  return consumed;
}

void HeadlessWindow::SimulateMoved(TPoint topLeft) {
  // The bounds change before the notification, so a client reading them back sees the new
  // position.
  bounds_ = TRect::FromSize(topLeft.X, topLeft.Y, bounds_.Width(), bounds_.Height());
  client_.PeerMoved(topLeft);
  backend_.Pump();
}

void HeadlessWindow::SimulateResized(TSize size) {
  bounds_ = TRect::FromSize(bounds_.Left, bounds_.Top, size.Width, size.Height);
  client_.PeerResized(size);
  backend_.Pump();
}

void HeadlessWindow::SimulateStateChanged(TWindowState state) {
  state_ = state;
  client_.PeerStateChanged(state);
  backend_.Pump();
}

void HeadlessWindow::SimulateActivated(bool active) {
  // Only notifies the client: unlike the other Simulate* calls it does not pump, and it does not
  // itself set the backend's active window.
  client_.PeerActivated(active);
}

void HeadlessWindow::SimulateCloseRequest() {
  client_.PeerCloseRequested();
  backend_.Pump();
}
