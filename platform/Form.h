#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/Control.h"
#include "platform/Messages.h"
#include "platform/Picture.h"

enum class TCloseAction { None, Hide, Free, Minimize };
using TCloseEvent = std::function<void(TComponent* Sender, TCloseAction& Action)>;

enum class TFormBorderStyle { None, Single, Sizeable };
enum class TPosition { Designed, ScreenCenter, DesktopCenter };
enum class TFormStyle { Normal, StayOnTop };

// Which window owns a form's window: the main form (when the form is not
// itself the main form), or none, in which case the form is a window of the
// desktop with its own taskbar entry unless it is a tool window.
enum class TWindowParent { MainForm, Desktop };

struct TCreateParams {
  std::uint32_t Style = WindowStyle::Popup;
  std::uint32_t ExStyle = 0;
  TWindowParent WndParent = TWindowParent::MainForm;
};

// A top-level window. Its handle exists from construction; its native
// window is made when the application adopts the form (after construction,
// so CreateParams of the derived class counts). Bounds are those of the
// client area on the screen.
class TForm : public TWinControl, public IWindowPeerClient, public IMessageTarget {
 public:
  TForm();
  ~TForm() override;

  THandle Handle() const { return handle_; }
  IWindowPeer* Peer() const { return peer_.get(); }

  // Runs once the object is complete: makes the native window, then OnCreate.
  void AfterConstruction();

  void SetBorderStyle(TFormBorderStyle style);
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetPosition(TPosition position) { position_ = position; }
  TPosition Position() const { return position_; }
  void SetFormStyle(TFormStyle style);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetIcon(const TPicture& icon);
  // Colour-key transparency: parts painted in the key are see-through and
  // click-through.
  void SetTransparentColor(bool enabled);
  void SetTransparentColorValue(TColor key);
  bool TransparentColor() const { return transparentColor_; }
  TColor TransparentColorValue() const { return transparentColorValue_; }

  void SetVisible(bool visible) override;
  bool Showing() const override { return Visible(); }
  // Client alignment makes a form fill the desktop work area.
  void SetAlign(TAlign align) override;
  // ShowWindow with a ShowCmd value.
  void ShowWindow(int showCmd);
  // How many times the window has been shown, by any caller: whoever hides it
  // can tell later whether someone else has shown it since.
  unsigned ShowCount() const { return showCount_; }
  // Runs `handler` from the loop once the window's content is on the screen,
  // or soon when it is not shown; never after the form is gone. For work that
  // should not hold back the window's first frame.
  void WhenOnScreen(std::function<void()> handler);
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState state);
  void SetBounds(int left, int top, int width, int height) override;
  TPoint ClientOrigin() const { return {Left(), Top()}; }
  // SetWindowPos with WindowPos flags.
  void SetWindowPos(WindowPos::InsertAfter insertAfter, int x, int y, int width, int height,
                    unsigned flags);
  TRect WindowRect() const { return BoundsRect(); }

  std::uint32_t GetWindowLong(int index) const;
  void SetWindowLong(int index, std::uint32_t value);

  // Shows `picture` as the whole window with its per-pixel alpha times
  // `constantAlpha`; the window takes the picture's size. Needs
  // ExStyle::Layered; returns false without it.
  bool UpdateLayeredWindow(const TGraphic& picture, std::uint8_t constantAlpha);
  // Device pixels per logical pixel of the window's display (1 without a
  // native window).
  int DeviceScale() const { return peer_ ? peer_->DeviceScale() : 1; }

  void SetForeground();
  void SetActive();
  bool Active() const { return active_; }

  // Closes the form: OnClose decides the action; the main form's close ends
  // the application.
  void Close();
  // Frees the form once the current message has been handled.
  void Release();

  // A handler for one message number; it replaces the default processing,
  // which it can still run through DefWindowProc.
  void SetMessageHandler(unsigned msg, std::function<void(TMessage&)> handler);
  void WndProc(TMessage& message) override;
  // The form's own processing of a message, which a handler replaces.
  void DefaultHandler(TMessage& message);
  // The system's default processing of a message.
  void DefWindowProc(TMessage& message);

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnResize;

  // For controls.
  void InvalidateClientRect(const TRect& rect);
  void UpdateNow();
  TControl* CaptureControl() const { return captureControl_; }
  void SetCaptureControl(TControl* control);
  void ControlGone(TControl& control);
  // Drops the capture, as ReleaseCapture does.
  void ReleaseCapture();

  // IWindowPeerClient
  void PeerPaint(TCanvas& canvas, const TRect& dirty) override;
  void PeerMouseDown(TMouseButton button, TShiftState shift, TPoint client) override;
  void PeerMouseUp(TMouseButton button, TShiftState shift, TPoint client) override;
  void PeerMouseMove(TShiftState shift, TPoint client) override;
  void PeerDoubleClick(TMouseButton button, TShiftState shift, TPoint client) override;
  void PeerMouseLeave() override;
  bool PeerKey(THandle target, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) override;
  void PeerMoved(TPoint topLeft) override;
  void PeerResized(TSize clientSize) override;
  void PeerStateChanged(TWindowState state) override;
  void PeerActivated(bool active) override;
  void PeerCloseRequested() override;
  void PeerMinMaxInfo(TMinMaxInfo& info) override;

 protected:
  // The window's creation parameters; derived forms adjust them.
  virtual void CreateParams(TCreateParams& params);
  void TextChanged() override;
  void PaintBackground(TCanvas& canvas) override;
  void DoShow();
  void DoHide();

  friend class TApplication;
  // Runs before the destructor: OnDestroy.
  void BeforeDestruction();

 private:
  void CreatePeer();
  void PushStyles();
  void PlaceOnFirstShow();
  void ShowPeer(int showCmd);
  void HidePeer();
  void ApplyBounds(const TRect& bounds, bool toPeer);
  bool StartDragFromHitTest(TPoint client);
  TControl* RouteTarget(TPoint client, TPoint& local);
  void SetHover(TControl* control);
  void UpdateCursor(TPoint client);
  TRect MaximizedBounds();
  void SystemCommand(TMessage& message);

  THandle handle_ = 0;
  std::unique_ptr<IWindowPeer> peer_;
  TFormBorderStyle borderStyle_ = TFormBorderStyle::Sizeable;
  TPosition position_ = TPosition::Designed;
  TFormStyle formStyle_ = TFormStyle::Normal;
  TWindowState windowState_ = TWindowState::Normal;
  bool transparentColor_ = false;
  TColor transparentColorValue_ = clBlack;
  std::uint32_t style_ = 0;
  std::uint32_t exStyle_ = 0;
  bool shownOnce_ = false;
  unsigned showCount_ = 0;
  bool active_ = false;
  bool layered_ = false;
  TWindowParent wndParent_ = TWindowParent::MainForm;
  std::optional<TRect> restoredBounds_;
  std::map<unsigned, std::function<void(TMessage&)>> handlers_;
  TControl* captureControl_ = nullptr;
  TControl* hoverControl_ = nullptr;
};
