#include "platform/win32/WebBrowserPopup.h"

#include "platform/win32/WideText.h"

namespace {

constexpr wchar_t kWindowClass[] = L"WgqbPageWindow";
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A page of its own (a shop, a help page): it scrolls and may be selected, but
// has no context menu, no Ctrl+N and no script error boxes.
TBrowserSettings PopupSettings() {
  return {.Silent = true,
          .UserInterfaceOptions = {.EnablesFormsAutoComplete = true, .EnableThemes = true},
          .DisabledPopupMenus = {.rcmAll = true},
          .DisableCtrlShortcuts = "N"};
}

}  // namespace

TWebBrowserPopup::TWebBrowserPopup(HWND parking) : parking_(parking) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  RegisterClassExW(&windowClass);
  window_ = CreateWindowExW(0, kWindowClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            CW_USEDEFAULT, CW_USEDEFAULT, kWidth, kHeight, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  control_ = std::make_unique<TWebBrowserControl>(parking, *this, PopupSettings(), nullptr);
  if (window_ == nullptr) {
    return;
  }
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  control_->Events().OnWindowClosing = [this] { DestroyWindow(window_); };
  SetParent(control_->Window(), window_);
  FitControl();
  ShowWindow(window_, SW_SHOWNORMAL);
}

TWebBrowserPopup::~TWebBrowserPopup() {
  control_.reset();
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void TWebBrowserPopup::PeerTitleChange(const std::string& text) {
  if (window_ != nullptr) {
    SetWindowTextW(window_, WideFromUtf8(text).c_str());
  }
}

void TWebBrowserPopup::FitControl() const {
  RECT bounds{};
  GetClientRect(window_, &bounds);
  MoveWindow(control_->Window(), 0, 0, bounds.right, bounds.bottom, TRUE);
}

LRESULT CALLBACK TWebBrowserPopup::WindowProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  auto* popup = reinterpret_cast<TWebBrowserPopup*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (popup != nullptr && message == WM_SIZE) {
    popup->FitControl();
  } else if (popup != nullptr && message == WM_DESTROY) {
    // The control goes once this message has returned.
    SetParent(popup->control_->Window(), popup->parking_);
    popup->window_ = nullptr;
    PostMessageW(popup->parking_, kPopupClosedMessage, 0, 0);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
