// Detached processes through CreateProcessW: the program's path is both the
// image to run and its only, quoted, argument; nothing is inherited but the
// environment.
#include "platform/win32/WinApi.h"

#include <shellapi.h>

#include <string>

#include "platform/Debug.h"
#include "platform/ProcessStart.h"
#include "platform/win32/Win32Handles.h"

namespace {

// ERROR_ELEVATION_REQUIRED, which mingw-w64's headers lack.
constexpr DWORD kElevationRequired = 740;

std::wstring SystemFolderFile(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return {};
  }
  return std::wstring(folder, length) + L"\\" + name;
}

// A hidden start tells the process's first window, a console included, to stay hidden.
DWORD Start(const std::wstring& image, std::wstring commandLine, DWORD flags, bool hidden,
            const wchar_t* currentFolder) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (hidden) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
  }
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(image.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      flags | CREATE_UNICODE_ENVIRONMENT, nullptr, currentFolder, &startup,
                      &started)) {
    const DWORD error = GetLastError();
    dbgln_if(DebugArea::Shell, "cannot start a process: error ", error);
    return error;
  }
  const TKernelHandle process(started.hProcess);
  const TKernelHandle thread(started.hThread);
  return ERROR_SUCCESS;
}

// The shell starts a program whose manifest asks for administrator rights
// after the system's consent prompt, which CreateProcessW cannot show.
bool StartElevated(const std::wstring& program, const std::wstring& parameters) {
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof execute;
  execute.fMask = SEE_MASK_NOASYNC;
  execute.lpVerb = L"runas";
  execute.lpFile = program.c_str();
  execute.lpParameters = parameters.c_str();
  execute.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&execute)) {
    dbgln_if(DebugArea::Shell, "cannot start a process elevated: error ", GetLastError());
    return false;
  }
  return true;
}

}  // namespace

// A program shows its own windows: only a console program's console is left out.
bool StartDetachedProgram(const std::filesystem::path& program) {
  const std::wstring path = program.wstring();
  return Start(path, L"\"" + path + L"\"", DETACHED_PROCESS, false, nullptr) == ERROR_SUCCESS;
}

bool StartUpdateInstaller(const std::filesystem::path& installer) {
  const std::wstring path = installer.wstring();
  const wchar_t* const silent = L"/S";
  const DWORD error = Start(path, L"\"" + path + L"\" " + silent, DETACHED_PROCESS, false, nullptr);
  if (error == kElevationRequired) {
    return StartElevated(path, silent);
  }
  return error == ERROR_SUCCESS;
}

// The command interpreter runs the script without its AutoRun commands (/d)
// and without delayed expansion (/v:off), so that "!" in a path stays itself;
// /s takes the command after /c as it is, the script's quoted path. The script
// runs in its own folder so that it holds no folder it removes.
bool StartDetachedScript(const std::filesystem::path& script) {
  const std::wstring interpreter = SystemFolderFile(L"cmd.exe");
  if (interpreter.empty()) {
    return false;
  }
  const std::wstring folder = script.parent_path().wstring();
  return Start(interpreter, L"cmd.exe /d /v:off /s /c \"\"" + script.wstring() + L"\"\"",
               CREATE_NO_WINDOW | IDLE_PRIORITY_CLASS, true, folder.c_str()) == ERROR_SUCCESS;
}
