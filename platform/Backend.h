#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Pixels.h"
#include "platform/Types.h"

// The contract between the portable host layer and a windowing backend (GTK
// for the product, headless for tests, Win32 later). The portable core owns
// every rule of behaviour; a backend only shows, measures and reports.
// Except for Wake(), every call is made on the GUI thread.

class TCanvas;

// WM_GETMINMAXINFO's record; its lParam points to one.
struct TMinMaxInfo {
  TPoint MaxSize;
  TPoint MaxPosition;
  TPoint MinTrackSize;
  TPoint MaxTrackSize;
};

// What a top-level window peer reports to its form. Client coordinates are
// relative to the window's client area; screen coordinates to the screen.
class IWindowPeerClient {
 public:
  virtual ~IWindowPeerClient() = default;

  // The client area, or the part `dirty` of it, needs drawing on `canvas`.
  virtual void PeerPaint(TCanvas& canvas, const TRect& dirty) = 0;
  virtual void PeerMouseDown(TMouseButton button, TShiftState shift, TPoint client) = 0;
  virtual void PeerMouseUp(TMouseButton button, TShiftState shift, TPoint client) = 0;
  virtual void PeerMouseMove(TShiftState shift, TPoint client) = 0;
  // Reported in place of the second press of a double click.
  virtual void PeerDoubleClick(TMouseButton button, TShiftState shift, TPoint client) = 0;
  virtual void PeerMouseLeave() = 0;
  // A key message (Msg::KeyDown .. Msg::KeyLast) for `target`: the window
  // itself or a native child's handle. Returns true when the application
  // consumed it; the peer then keeps it from the native widget.
  virtual bool PeerKey(THandle target, unsigned msg, std::uintptr_t wParam,
                       std::intptr_t lParam) = 0;
  // The window's screen position (outer top-left) changed.
  virtual void PeerMoved(TPoint topLeft) = 0;
  // The client area's size changed.
  virtual void PeerResized(TSize clientSize) = 0;
  // The window manager minimised, maximised or restored the window.
  virtual void PeerStateChanged(TWindowState state) = 0;
  virtual void PeerActivated(bool active) = 0;
  // The user asked to close the window (close button, taskbar, Alt+F4).
  virtual void PeerCloseRequested() = 0;
  // The system asks where and how large the window is when maximised, and how far it may be
  // resized (WM_GETMINMAXINFO); `info` comes with the system's own answer, which the form may
  // change. Only a backend whose system asks calls this.
  virtual void PeerMinMaxInfo(TMinMaxInfo& info) = 0;
};

// A native child widget (the web view) placed inside a top-level peer.
class INativeChildPeer {
 public:
  virtual ~INativeChildPeer() = default;
  // The backend's own object: GtkWidget* on GTK, HWND on Win32.
  virtual void* NativeWidget() const = 0;
};

// A native top-level window. Setters take effect at once when the window is
// mapped, and are remembered for when it is.
class IWindowPeer {
 public:
  virtual ~IWindowPeer() = default;

  // Outer bounds on the screen.
  virtual void SetBounds(const TRect& bounds) = 0;
  virtual TRect Bounds() const = 0;
  // Screen position of the client area's origin, and its size.
  virtual TPoint ClientOrigin() const = 0;
  virtual TSize ClientSize() const = 0;

  virtual void SetCaption(const std::string& caption) = 0;
  // The backend copies the picture; nullptr removes the icon.
  virtual void SetIcon(const TPixels* icon) = 0;

  // ShowCmd values: Hide, ShowNormal, ShowNA (no activation), ShowMinimized,
  // ShowMaximized, Restore.
  virtual void Show(int showCmd) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetWindowState(TWindowState state) = 0;

  virtual void SetStayOnTop(bool stayOnTop) = 0;
  virtual void BringToTop() = 0;
  // WindowStyle and ExStyle bits: system menu, minimise and maximise boxes,
  // ExStyle::ToolWindow (no taskbar entry) against ExStyle::AppWindow.
  virtual void SetStyles(std::uint32_t style, std::uint32_t exStyle) = 0;
  // The window stays above its owner and is minimised with it; nullptr for none.
  virtual void SetOwner(IWindowPeer* owner) = 0;
  virtual void SetBorderless(bool borderless) = 0;

  // Device pixels per logical pixel of the display the window is on, as a
  // whole number of at least 1. Everything above the backend works in logical
  // pixels (the coordinates of a program that is not DPI-aware); the backend
  // alone meets device pixels, and the portable layer uses the scale only to
  // choose pictures at twice the resolution (scale 2 or more) and to size the
  // buffers it paints into. On Linux it is GDK's window scale (GDK_SCALE),
  // always whole. Where the display's scale is fractional (125 % or 150 % on
  // Windows) a backend reports the next whole number (2) and fits what the
  // launcher painted at that scale to the display's pixels itself, the way
  // GNOME treats fractional scales: the launcher's layout, coordinates and
  // hit tests stay those of scale 1, its pictures and text come out sharp.
  virtual int DeviceScale() const = 0;
  // Shows `picture` as the whole window, its per-pixel alpha multiplied by
  // `constantAlpha`; the window takes the picture's logical size. The backend
  // may keep the pictures for as long as it shows them. `picture2x`, when not
  // null, is the same picture at twice the resolution (device scale 2): it is
  // shown instead on displays of scale 2 or more, while the window's shape
  // still comes from `picture`.
  virtual void SetLayeredPicture(std::shared_ptr<const TPixels> picture,
                                 std::shared_ptr<const TPixels> picture2x,
                                 std::uint8_t constantAlpha) = 0;
  // Pixels of the client area painted in `key` become see-through and
  // click-through. Disabled with enabled false.
  virtual void SetColorKey(bool enabled, TColor key) = 0;

  virtual void Invalidate(const TRect& clientRect) = 0;
  // Paints pending invalid parts now.
  virtual void Update() = 0;
  // Calls `presented` from the loop once the window's content has reached the
  // screen since it was last shown; soon when it is hidden or minimised, or
  // already there. Never after the peer is gone.
  virtual void WhenPresented(std::function<void()> presented) = 0;
  // The part of the client area that the window system composites as glass;
  // controls painted there are marked with ControlState::GlassPaint. Empty
  // where the host has no glass.
  virtual TRect GlassArea() const { return {}; }

  // Starts the window manager's move or resize with the pointer that is down.
  virtual void BeginMoveDrag(TPoint screen) = 0;
  // hitTest is one of the HitTest edge and corner codes.
  virtual void BeginResizeDrag(int hitTest, TPoint screen) = 0;

  virtual void SetForeground() = 0;
  virtual void SetActive() = 0;
  virtual void SetCursor(TCursor cursor) = 0;
  // Keeps pointer events coming to this window while a button is held.
  virtual void SetCapture(bool capture) = 0;

  // Places a native child at `bounds` (client coordinates); adds it first
  // when it is not yet placed here.
  virtual void PlaceNativeChild(INativeChildPeer& child, const TRect& bounds, bool visible) = 0;
  virtual void RemoveNativeChild(INativeChildPeer& child) = 0;

  // The window system's own id (the X window on X11); 0 while unmapped.
  virtual std::uint64_t NativeId() const = 0;
};

struct TMessageBoxRequest {
  std::string Text;
  std::string Caption;
  unsigned Flags = 0;  // MsgBox flags: buttons, icon, default button
  IWindowPeer* Owner = nullptr;
  // The application's icon for the box's window, when it has one.
  const TPixels* Icon = nullptr;
};

struct TMenuEntry {
  std::string Caption;
  bool Checked = false;
  bool Enabled = true;
};

using TTimerId = std::uint64_t;

// Native children a backend can make. Kinds are added by derived interfaces
// (the web view's factory derives from this one); callers ask for them with
// dynamic_cast on IBackend::NativeChildFactory().
class INativeChildFactory {
 public:
  virtual ~INativeChildFactory() = default;
};

class IBackend {
 public:
  virtual ~IBackend() = default;

  // Runs the GUI loop until QuitLoop().
  virtual void RunLoop() = 0;
  virtual void QuitLoop() = 0;
  // The handler that the GUI thread runs after Wake().
  virtual void SetWakeHandler(std::function<void()> handler) = 0;
  // Any thread: makes the GUI thread run the wake handler soon.
  virtual void Wake() = 0;

  // Calls `onTick` on the GUI thread every `intervalMs` (or once).
  virtual TTimerId StartTimer(unsigned intervalMs, bool periodic, std::function<void()> onTick) = 0;
  virtual void StopTimer(TTimerId id) = 0;

  // Modal; returns MsgBox::IdOk or MsgBox::IdCancel (Esc and close give Cancel).
  virtual int ShowMessageBox(const TMessageBoxRequest& request) = 0;
  // Pops a menu up with its top-left at `screen`; `onChosen` gets the index
  // of the chosen entry, or -1 when the menu closes without a choice.
  virtual void PopupMenu(const std::vector<TMenuEntry>& entries, TPoint screen,
                         std::function<void(int)> onChosen) = 0;

  virtual TRect ScreenRect() const = 0;
  virtual TRect WorkArea() const = 0;
  virtual TPoint CursorPos() const = 0;

  virtual std::unique_ptr<IWindowPeer> CreateWindowPeer(IWindowPeerClient& client) = 0;
  virtual INativeChildFactory& NativeChildFactory() = 0;
};
