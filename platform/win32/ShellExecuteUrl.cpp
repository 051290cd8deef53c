// Web addresses open in the program that the shell associates with their scheme.
#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <shellapi.h>

#include "platform/Debug.h"
#include "platform/Shell.h"
#include "platform/win32/WideText.h"

void OpenWithDesktopHandler(const std::string& url) {
  // Values up to 32 are errors.
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", WideFromUtf8(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) {
    dbgln_if(DebugArea::Shell, "no handler opened ", UrlForLog(url), ": error ", result);
  }
}
