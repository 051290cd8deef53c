#include "platform/win32/Win32TrayIcon.h"

#include <algorithm>

#include "platform/win32/WideText.h"
#include "platform/win32/Win32Pixels.h"
#include "platform/win32/Win32WindowClass.h"

namespace {

constexpr const wchar_t* kTrayWindowClass = L"wgqb.tray";

const wchar_t* TrayWindowClass(WNDPROC windowProc) {
  static const ATOM atom = [windowProc] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kTrayWindowClass;
    return RegisterClassExW(&windowClass);
  }();
  return atom != 0 ? kTrayWindowClass : nullptr;
}

// The program's icon at the notification area's size.
HICON ProgramTrayIcon() {
  const int size = GetSystemMetrics(SM_CXSMICON);
  auto* icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                             MAKEINTRESOURCEW(kProgramIconResource), IMAGE_ICON,
                                             size, size, LR_DEFAULTCOLOR | LR_SHARED));
  return icon != nullptr ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace

UINT TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

TWin32TrayIconPeer::TWin32TrayIconPeer(const TNotifyIconData& data,
                                       std::function<void(TMouseButton)> onPress)
    : onPress_(std::move(onPress)),
      id_(data.ID),
      callbackMessage_(data.CallbackMessage),
      tip_(WideFromUtf8(data.Tip)) {
  if (data.Icon != nullptr) {
    icon_ = IconFromPixels(*data.Icon);
  }
  // A hidden top-level window: message-only windows miss the taskbar's
  // broadcast.
  window_.reset(CreateWindowExW(WS_EX_TOOLWINDOW, TrayWindowClass(&WindowProc), L"", WS_POPUP, 0, 0,
                                0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
  SetWindowLongPtrW(Window(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  Add();
}

TWin32TrayIconPeer::~TWin32TrayIconPeer() {
  NOTIFYICONDATAW record = Record(0);
  Shell_NotifyIconW(NIM_DELETE, &record);
  SetWindowLongPtrW(Window(), GWLP_USERDATA, 0);
}

NOTIFYICONDATAW TWin32TrayIconPeer::Record(UINT flags) const {
  NOTIFYICONDATAW record{};
  record.cbSize = sizeof(record);
  record.hWnd = Window();
  record.uID = id_;
  record.uFlags = flags;
  record.uCallbackMessage = callbackMessage_;
  record.hIcon = icon_ ? icon_.get() : ProgramTrayIcon();
  const std::size_t length = std::min(tip_.size(), std::size(record.szTip) - 1);
  std::copy_n(tip_.begin(), length, record.szTip);
  return record;
}

void TWin32TrayIconPeer::Add() {
  NOTIFYICONDATAW record = Record(NIF_MESSAGE | NIF_ICON | NIF_TIP);
  Shell_NotifyIconW(NIM_ADD, &record);
}

void TWin32TrayIconPeer::SetTip(const std::string& tip) {
  tip_ = WideFromUtf8(tip);
  NOTIFYICONDATAW record = Record(NIF_TIP);
  Shell_NotifyIconW(NIM_MODIFY, &record);
}

void TWin32TrayIconPeer::SetIcon(const TPixels* icon) {
  TIconHandle previous = std::move(icon_);
  icon_ = icon != nullptr ? IconFromPixels(*icon) : nullptr;
  NOTIFYICONDATAW record = Record(NIF_ICON);
  Shell_NotifyIconW(NIM_MODIFY, &record);
}

LRESULT CALLBACK TWin32TrayIconPeer::WindowProc(HWND window, UINT msg, WPARAM wParam,
                                                LPARAM lParam) {
  auto* peer = reinterpret_cast<TWin32TrayIconPeer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (peer == nullptr) {
    return DefWindowProcW(window, msg, wParam, lParam);
  }
  if (msg == TaskbarCreatedMessage()) {
    peer->Add();
    return 0;
  }
  if (msg == peer->callbackMessage_ && wParam == peer->id_) {
    // The press, as the launcher's windows expect it; releases and moves
    // come too and are not presses.
    if (lParam == WM_LBUTTONDOWN || lParam == WM_RBUTTONDOWN) {
      peer->onPress_(lParam == WM_LBUTTONDOWN ? TMouseButton::Left : TMouseButton::Right);
    }
    return 0;
  }
  return DefWindowProcW(window, msg, wParam, lParam);
}
