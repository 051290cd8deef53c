// After windows.h, which it rests on.
#include "platform/win32/WinApi.h"

#include <tlhelp32.h>

#include "platform/Processes.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Handles.h"

// In the order of the system's process snapshot, which the first-match rules
// of the uninstaller follow.
std::vector<TRunningProcess> RunningProcesses() {
  std::vector<TRunningProcess> processes;
  const TKernelHandle snapshot = OwnHandle(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) {
    return processes;
  }
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    processes.push_back({entry.th32ProcessID, Utf8FromWide(entry.szExeFile)});
  }
  return processes;
}

std::uint32_t CurrentProcessId() {
  return GetCurrentProcessId();
}

void EndProcess(std::uint32_t id) {
  if (id == 0 || id == GetCurrentProcessId()) {
    return;
  }
  const TKernelHandle process = OwnHandle(OpenProcess(PROCESS_TERMINATE, FALSE, id));
  if (process) {
    TerminateProcess(process.get(), 0);
  }
}
