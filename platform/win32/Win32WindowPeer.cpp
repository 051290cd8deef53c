#include "platform/win32/Win32WindowPeer.h"

#include "platform/Messages.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Dpi.h"
#include "platform/win32/Win32NativeChild.h"
#include "platform/win32/Win32Pixels.h"
#include "platform/win32/Win32WindowClass.h"

namespace {

// The style bits a form chooses; the frame and the rest are the peer's.
constexpr DWORD kFormStyles = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;
constexpr DWORD kFormExStyles = WS_EX_TOOLWINDOW | WS_EX_APPWINDOW;

HWND WindowOf(IWindowPeer* peer) {
  auto* own = dynamic_cast<TWin32WindowPeer*>(peer);
  return own != nullptr ? own->Window() : nullptr;
}

// A state set while the window was hidden is the one it shows in. Shown
// without activation, a window that is already maximised stays so as it is
// (SW_SHOWMAXIMIZED would activate it: the game window back from the tray).
int NativeShowCommand(int showCmd, TWindowState state, bool maximised) {
  const bool shows = showCmd != ShowCmd::Hide && showCmd != ShowCmd::Minimize &&
                     showCmd != ShowCmd::ShowMinimized && showCmd != ShowCmd::Restore;
  if (showCmd == ShowCmd::ShowNA && maximised) {
    return showCmd;
  }
  if (shows && state == TWindowState::Maximized) {
    return SW_SHOWMAXIMIZED;
  }
  if (shows && state == TWindowState::Minimized) {
    return SW_SHOWMINNOACTIVE;
  }
  return showCmd;
}

}  // namespace

TWin32WindowPeer::TWin32WindowPeer(IWindowPeerClient& client) : client_(client) {
  // WM_NCCREATE keeps the window in window_.
  CreateWindowExW(0, LauncherWindowClass(&WindowProc), L"",
                  WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), this);
}

TWin32WindowPeer::~TWin32WindowPeer() {
  // The form is going: nothing the destruction sends reaches it.
  SetWindowLongPtrW(Window(), GWLP_USERDATA, 0);
}

TWin32WindowPeer* TWin32WindowPeer::FromWindow(HWND window) {
  wchar_t className[16] = {};
  if (window == nullptr || GetClassNameW(window, className, 16) == 0 ||
      std::wstring_view(className) != kWindowClassName) {
    return nullptr;
  }
  return reinterpret_cast<TWin32WindowPeer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK TWin32WindowPeer::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* peer =
        static_cast<TWin32WindowPeer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    peer->window_.reset(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
  }
  auto* peer = reinterpret_cast<TWin32WindowPeer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (peer == nullptr) {
    return DefWindowProcW(window, msg, wParam, lParam);
  }
  if (msg == WM_NCDESTROY) {
    // Destroyed with its owner: the peer outlives its window and must not
    // destroy the handle again.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    static_cast<void>(peer->window_.release());
    return DefWindowProcW(window, msg, wParam, lParam);
  }
  return peer->Handle(msg, wParam, lParam);
}

LRESULT TWin32WindowPeer::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (HandleMouse(msg, wParam, lParam)) {
    return 0;
  }
  switch (msg) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETCURSOR:
      if (HandleSetCursor(lParam)) {
        return TRUE;
      }
      break;
    case WM_MOVE:
      client_.PeerMoved(Bounds().TopLeft());
      return 0;
    case WM_SIZE: {
      const TWindowState state = wParam == SIZE_MINIMIZED   ? TWindowState::Minimized
                                 : wParam == SIZE_MAXIMIZED ? TWindowState::Maximized
                                                            : TWindowState::Normal;
      if (state != state_) {
        state_ = state;
        client_.PeerStateChanged(state);
      }
      if (state != TWindowState::Minimized) {
        client_.PeerResized(ClientSize());
      }
      return 0;
    }
    case WM_ACTIVATE:
      client_.PeerActivated(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_GETMINMAXINFO:
      AnswerMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_CLOSE:
      client_.PeerCloseRequested();
      return 0;
    case WM_SHOWWINDOW:
      if (wParam == FALSE) {
        presentedSinceShown_ = false;
      }
      break;
    case WM_DPICHANGED: {
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(Window(), nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      if (layered_) {
        UpdateLayered();
      }
      InvalidateRect(Window(), nullptr, FALSE);
      return 0;
    }
    case kPresentedMessage:
      ReportPresented();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(Window(), msg, wParam, lParam);
}

// Without a caption, the system maximises a window over the whole monitor, taskbar and all; the
// form's answer is what keeps it to the work area.
void TWin32WindowPeer::AnswerMinMaxInfo(MINMAXINFO& info) {
  const int dpi = Dpi();
  const auto logical = [dpi](POINT point) { return ToLogical(TPoint{point.x, point.y}, dpi); };
  const auto device = [dpi](TPoint point) {
    const TPoint scaled = ToDevice(point, dpi);
    return POINT{scaled.X, scaled.Y};
  };
  TMinMaxInfo answer{logical(info.ptMaxSize), logical(info.ptMaxPosition),
                     logical(info.ptMinTrackSize), logical(info.ptMaxTrackSize)};
  client_.PeerMinMaxInfo(answer);
  info.ptMaxSize = device(answer.MaxSize);
  info.ptMaxPosition = device(answer.MaxPosition);
  info.ptMinTrackSize = device(answer.MinTrackSize);
  info.ptMaxTrackSize = device(answer.MaxTrackSize);
}

bool TWin32WindowPeer::OfferKey(const MSG& message) {
  THandle target = 0;
  for (HWND window = message.hwnd; window != nullptr && window != Window();
       window = GetParent(window)) {
    if (HANDLE handle = GetPropW(window, kNativeChildHandleProperty)) {
      target = reinterpret_cast<THandle>(handle);
      break;
    }
  }
  return client_.PeerKey(target, message.message, message.wParam, message.lParam);
}

int TWin32WindowPeer::Dpi() const {
  return WindowDpi(Window());
}

void TWin32WindowPeer::SetBounds(const TRect& bounds) {
  const int dpi = Dpi();
  // A layered picture sets its window's size.
  const UINT keepSize = layered_ ? SWP_NOSIZE : 0;
  SetWindowPos(Window(), nullptr, ToDevice(bounds.Left, dpi), ToDevice(bounds.Top, dpi),
               ToDevice(bounds.Width(), dpi), ToDevice(bounds.Height(), dpi),
               SWP_NOZORDER | SWP_NOACTIVATE | keepSize);
}

TRect TWin32WindowPeer::Bounds() const {
  RECT rect{};
  GetWindowRect(Window(), &rect);
  return ToLogical(rect, Dpi());
}

TPoint TWin32WindowPeer::ClientOrigin() const {
  POINT origin{0, 0};
  ClientToScreen(Window(), &origin);
  return ToLogical(TPoint{origin.x, origin.y}, Dpi());
}

TSize TWin32WindowPeer::ClientSize() const {
  RECT rect{};
  GetClientRect(Window(), &rect);
  const int dpi = Dpi();
  return {ToLogical(rect.right, dpi), ToLogical(rect.bottom, dpi)};
}

void TWin32WindowPeer::SetCaption(const std::string& caption) {
  SetWindowTextW(Window(), WideFromUtf8(caption).c_str());
}

void TWin32WindowPeer::SetIcon(const TPixels* icon) {
  TIconHandle previous = std::move(icon_);
  icon_ = icon != nullptr ? IconFromPixels(*icon) : nullptr;
  // Without an icon of its own the window shows the class's.
  SendMessageW(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
  SendMessageW(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_.get()));
}

void TWin32WindowPeer::Show(int showCmd) {
  if (showCmd == ShowCmd::Hide) {
    presentedSinceShown_ = false;
  }
  ShowWindow(Window(), NativeShowCommand(showCmd, state_, IsZoomed(Window()) != FALSE));
  // A layered window shows its picture again as soon as it is shown.
  if (layered_ && showCmd != ShowCmd::Hide) {
    presentedSinceShown_ = true;
  }
  if (!presentedWaiters_.empty()) {
    ReportPresentedSoon();
  }
}

bool TWin32WindowPeer::IsVisible() const {
  return IsWindowVisible(Window()) != FALSE;
}

void TWin32WindowPeer::SetWindowState(TWindowState state) {
  if (!IsVisible()) {
    state_ = state;
    return;
  }
  switch (state) {
    case TWindowState::Minimized:
      ShowWindow(Window(), SW_MINIMIZE);
      break;
    case TWindowState::Maximized:
      ShowWindow(Window(), SW_MAXIMIZE);
      break;
    case TWindowState::Normal:
      ShowWindow(Window(), SW_RESTORE);
      break;
  }
}

void TWin32WindowPeer::SetStayOnTop(bool stayOnTop) {
  SetWindowPos(Window(), stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWin32WindowPeer::BringToTop() {
  SetWindowPos(Window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWin32WindowPeer::SetStyles(std::uint32_t style, std::uint32_t exStyle) {
  style_ = style;
  exStyle_ = exStyle;
  ApplyFrameStyles();
}

void TWin32WindowPeer::SetOwner(IWindowPeer* owner) {
  SetWindowLongPtrW(Window(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(WindowOf(owner)));
}

void TWin32WindowPeer::SetBorderless(bool borderless) {
  borderless_ = borderless;
  ApplyFrameStyles();
}

void TWin32WindowPeer::ApplyFrameStyles() {
  const auto current = static_cast<DWORD>(GetWindowLongPtrW(Window(), GWL_STYLE));
  const DWORD frame = borderless_ ? WS_POPUP : WS_OVERLAPPED | WS_CAPTION;
  const DWORD style =
      (current & ~(kFormStyles | WS_POPUP | WS_CAPTION)) | frame | (style_ & kFormStyles);
  SetWindowLongPtrW(Window(), GWL_STYLE, static_cast<LONG_PTR>(style));
  const auto currentEx = static_cast<DWORD>(GetWindowLongPtrW(Window(), GWL_EXSTYLE));
  SetWindowLongPtrW(
      Window(), GWL_EXSTYLE,
      static_cast<LONG_PTR>((currentEx & ~kFormExStyles) | (exStyle_ & kFormExStyles)));
  SetWindowPos(Window(), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TWin32WindowPeer::ApplyExStyle(DWORD bits, bool on) {
  const auto current = static_cast<DWORD>(GetWindowLongPtrW(Window(), GWL_EXSTYLE));
  SetWindowLongPtrW(Window(), GWL_EXSTYLE,
                    static_cast<LONG_PTR>(on ? current | bits : current & ~bits));
}

int TWin32WindowPeer::DeviceScale() const {
  return DeviceScaleForDpi(Dpi());
}

void TWin32WindowPeer::SetLayeredPicture(std::shared_ptr<const TPixels> picture,
                                         std::shared_ptr<const TPixels> picture2x,
                                         std::uint8_t constantAlpha) {
  layered_ = std::move(picture);
  layered2x_ = std::move(picture2x);
  constantAlpha_ = constantAlpha;
  ApplyExStyle(WS_EX_LAYERED, layered_ != nullptr);
  if (layered_) {
    UpdateLayered();
  }
}

void TWin32WindowPeer::SetColorKey(bool enabled, TColor key) {
  colorKeyed_ = enabled;
  ApplyExStyle(WS_EX_LAYERED, enabled);
  if (enabled) {
    // TColor and COLORREF are both 0x00BBGGRR.
    SetLayeredWindowAttributes(Window(), key, 0, LWA_COLORKEY);
  }
}

void TWin32WindowPeer::Invalidate(const TRect& clientRect) {
  const RECT rect = ToDeviceRect(clientRect, Dpi());
  InvalidateRect(Window(), &rect, FALSE);
}

void TWin32WindowPeer::Update() {
  UpdateWindow(Window());
}

void TWin32WindowPeer::BeginMoveDrag(TPoint) {
  // The system's move that follows the pointer from the press that asked for it.
  ReleaseCapture();
  SendMessageW(Window(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

void TWin32WindowPeer::BeginResizeDrag(int hitTest, TPoint) {
  // SC_SIZE's low bits name the edge: WMSZ_LEFT (1) .. WMSZ_BOTTOMRIGHT (8)
  // follow the hit-test codes from HTLEFT on.
  ReleaseCapture();
  SendMessageW(Window(), WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(hitTest - HTLEFT + 1), 0);
}

void TWin32WindowPeer::SetForeground() {
  SetForegroundWindow(Window());
}

void TWin32WindowPeer::SetActive() {
  SetActiveWindow(Window());
}

void TWin32WindowPeer::SetCursor(TCursor cursor) {
  cursor_ = cursor;
}

void TWin32WindowPeer::SetCapture(bool capture) {
  if (capture) {
    ::SetCapture(Window());
  } else if (GetCapture() == Window()) {
    ReleaseCapture();
  }
}

void TWin32WindowPeer::PlaceNativeChild(INativeChildPeer& child, const TRect& bounds,
                                        bool visible) {
  auto* childWindow = static_cast<HWND>(child.NativeWidget());
  if (GetParent(childWindow) != Window()) {
    SetParent(childWindow, Window());
  }
  const int dpi = Dpi();
  SetWindowPos(childWindow, nullptr, ToDevice(bounds.Left, dpi), ToDevice(bounds.Top, dpi),
               ToDevice(bounds.Width(), dpi), ToDevice(bounds.Height(), dpi),
               SWP_NOZORDER | SWP_NOACTIVATE | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWin32WindowPeer::RemoveNativeChild(INativeChildPeer& child) {
  auto* childWindow = static_cast<HWND>(child.NativeWidget());
  if (GetParent(childWindow) == Window()) {
    ShowWindow(childWindow, SW_HIDE);
    SetParent(childWindow, HWND_MESSAGE);
  }
}

std::uint64_t TWin32WindowPeer::NativeId() const {
  return reinterpret_cast<std::uintptr_t>(Window());
}
