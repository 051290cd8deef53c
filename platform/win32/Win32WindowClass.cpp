#include "platform/win32/Win32WindowClass.h"

namespace {

HICON ProgramIcon(HINSTANCE instance, int size) {
  auto* icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIconResource),
                                             IMAGE_ICON, size, size, LR_DEFAULTCOLOR | LR_SHARED));
  return icon != nullptr ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace

const wchar_t* LauncherWindowClass(WNDPROC windowProc) {
  static const ATOM atom = [windowProc] {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ProgramIcon(instance, GetSystemMetrics(SM_CXICON));
    windowClass.hIconSm = ProgramIcon(instance, GetSystemMetrics(SM_CXSMICON));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClassName;
    return RegisterClassExW(&windowClass);
  }();
  return atom != 0 ? kWindowClassName : nullptr;
}
