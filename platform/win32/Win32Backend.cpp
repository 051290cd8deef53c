#include "platform/win32/Win32Backend.h"

#include "platform/win32/Win32Dialogs.h"
#include "platform/win32/Win32Dpi.h"
#include "platform/win32/Win32WindowClass.h"
#include "platform/win32/Win32WindowPeer.h"

namespace {

constexpr const wchar_t* kLoopWindowClass = L"wgqb.loop";

// A backend without native children still answers NativeChildFactory().
class TNoNativeChildren : public INativeChildFactory {};

bool IsKeyMessage(UINT msg) {
  return msg >= WM_KEYFIRST && msg <= WM_KEYLAST;
}

}  // namespace

TWin32Backend::TWin32Backend(std::unique_ptr<INativeChildFactory> children)
    : children_(children ? std::move(children) : std::make_unique<TNoNativeChildren>()) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  static const ATOM loopClass = [instance] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &LoopWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kLoopWindowClass;
    return RegisterClassExW(&windowClass);
  }();
  // A hidden top-level window rather than a message-only one: popup menus
  // need an owner that can be the foreground window.
  loopWindow_.reset(CreateWindowExW(WS_EX_TOOLWINDOW, reinterpret_cast<LPCWSTR>(loopClass), L"",
                                    WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr));
  SetWindowLongPtrW(loopWindow_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TWin32Backend::~TWin32Backend() {
  for (const auto& [id, timer] : timers_) {
    KillTimer(loopWindow_.get(), id);
  }
  SetWindowLongPtrW(loopWindow_.get(), GWLP_USERDATA, 0);
}

LRESULT CALLBACK TWin32Backend::LoopWindowProc(HWND window, UINT msg, WPARAM wParam,
                                               LPARAM lParam) {
  auto* backend = reinterpret_cast<TWin32Backend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (backend == nullptr) {
    return DefWindowProcW(window, msg, wParam, lParam);
  }
  switch (msg) {
    case kWakeMessage:
      backend->wakePosted_ = false;
      if (backend->wakeHandler_) {
        backend->wakeHandler_();
      }
      return 0;
    case WM_TIMER:
      backend->TimerTicked(wParam);
      return 0;
    default:
      return DefWindowProcW(window, msg, wParam, lParam);
  }
}

void TWin32Backend::RunLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    Dispatch(message);
  }
}

void TWin32Backend::Dispatch(const MSG& message) {
  if (IsKeyMessage(message.message)) {
    TWin32WindowPeer* peer = TWin32WindowPeer::FromWindow(GetAncestor(message.hwnd, GA_ROOT));
    if (peer != nullptr && peer->OfferKey(message)) {
      return;
    }
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void TWin32Backend::QuitLoop() {
  PostQuitMessage(0);
}

void TWin32Backend::SetWakeHandler(std::function<void()> handler) {
  wakeHandler_ = std::move(handler);
}

void TWin32Backend::Wake() {
  if (!wakePosted_.exchange(true)) {
    PostMessageW(loopWindow_.get(), kWakeMessage, 0, 0);
  }
}

TTimerId TWin32Backend::StartTimer(unsigned intervalMs, bool periodic,
                                   std::function<void()> onTick) {
  const TTimerId id = nextTimerId_++;
  timers_[id] = Timer{periodic, std::move(onTick)};
  SetTimer(loopWindow_.get(), id, std::max<UINT>(intervalMs, USER_TIMER_MINIMUM), nullptr);
  return id;
}

void TWin32Backend::StopTimer(TTimerId id) {
  if (timers_.erase(id) != 0) {
    KillTimer(loopWindow_.get(), id);
  }
}

void TWin32Backend::TimerTicked(TTimerId id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) {
    KillTimer(loopWindow_.get(), id);
    return;
  }
  // The tick may stop this timer or start others: work on a copy.
  std::function<void()> onTick = it->second.OnTick;
  if (!it->second.Periodic) {
    StopTimer(id);
  }
  onTick();
}

int TWin32Backend::ShowMessageBox(const TMessageBoxRequest& request) {
  return RunWin32MessageBox(request);
}

void TWin32Backend::PopupMenu(const std::vector<TMenuEntry>& entries, TPoint screen,
                              std::function<void(int)> onChosen) {
  const int chosen = TrackWin32PopupMenu(entries, screen, loopWindow_.get());
  // Reported from the loop, as a menu that stays open would.
  StartTimer(0, false, [onChosen = std::move(onChosen), chosen] {
    if (onChosen) {
      onChosen(chosen);
    }
  });
}

TRect TWin32Backend::ScreenRect() const {
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return ToLogical(screen, WindowDpi(nullptr));
}

TRect TWin32Backend::WorkArea() const {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return ToLogical(area, WindowDpi(nullptr));
}

TPoint TWin32Backend::CursorPos() const {
  POINT cursor{};
  GetCursorPos(&cursor);
  return ToLogical(TPoint{cursor.x, cursor.y}, WindowDpi(nullptr));
}

std::unique_ptr<IWindowPeer> TWin32Backend::CreateWindowPeer(IWindowPeerClient& client) {
  return std::make_unique<TWin32WindowPeer>(client);
}
