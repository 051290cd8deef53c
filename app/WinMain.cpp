#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <shellapi.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "core/CommandLine.h"
#include "core/uPublicConfig.h"
#include "platform/Application.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32NativeChildren.h"

namespace {

// The program's arguments as the system splits its command line, in UTF-8.
std::vector<std::string> CommandLineArguments() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> result;
  for (int index = 0; arguments != nullptr && index < count; ++index) {
    result.push_back(Utf8FromWide(arguments[index]));
  }
  LocalFree(static_cast<HLOCAL>(arguments));
  return result;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  SetCommandLine(CommandLineArguments());
  // The settings come first, in every mode: this also creates the data folder.
  LoadLanderConfig();
  // The browser control lives in this thread's single-threaded apartment.
  const TComScope com;
  try {
    Application().InstallBackend(
        std::make_unique<TWin32Backend>(std::make_unique<TWin32NativeChildren>()));
  } catch (const std::exception& error) {
    MessageBoxW(nullptr, WideFromUtf8(error.what()).c_str(), L"wgqb", MB_OK | MB_ICONERROR);
    return 1;
  }
  return RunProgram();
}
