// The debug sink on Windows: the system's debug output, where a debugger or
// DebugView reads a GUI program's lines, and standard error too when the
// process has one (a test program, a console start).
#include "platform/win32/WinApi.h"

#include "platform/Debug.h"
#include "platform/win32/WideText.h"

void WriteToHostDebugSink(std::string_view line) {
  OutputDebugStringW(WideFromUtf8(line).c_str());
  const HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
  if (standardError != nullptr && standardError != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(standardError, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
}
