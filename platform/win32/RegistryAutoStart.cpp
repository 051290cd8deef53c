#include <windows.h>

#include "platform/AutoStart.h"
#include "platform/Debug.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Handles.h"

// Session start entries are string values of the user's Run key.

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Created when missing, with the rights the entries need and no more.
TRegistryKey OpenRunKey() {
  HKEY key = nullptr;
  const LSTATUS status =
      RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) {
    dbgln_if(DebugArea::Shell, "the Run key cannot be opened: error ", status);
    return nullptr;
  }
  return TRegistryKey(key);
}

// The value data the shell runs: the program quoted, then each argument.
std::wstring CommandLine(const TAutoStartCommand& command) {
  std::wstring line = L"\"" + WideFromUtf8(command.Program) + L"\"";
  for (const std::string& argument : command.Arguments) {
    line += L" " + WideFromUtf8(argument);
  }
  return line;
}

}  // namespace

bool AutoStartEntryActive(const std::string& name) {
  const TRegistryKey key = OpenRunKey();
  return key && !name.empty() &&
         RegQueryValueExW(key.get(), WideFromUtf8(name).c_str(), nullptr, nullptr, nullptr,
                          nullptr) == ERROR_SUCCESS;
}

void WriteAutoStartEntry(const std::string& name, const TAutoStartCommand& command) {
  const TRegistryKey key = OpenRunKey();
  if (!key || name.empty()) {
    return;
  }
  const std::wstring data = CommandLine(command);
  const LSTATUS status = RegSetValueExW(key.get(), WideFromUtf8(name).c_str(), 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(data.c_str()),
                                        static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  if (status != ERROR_SUCCESS) {
    dbgln_if(DebugArea::Shell, "the Run value ", name, " is not written: error ", status);
  }
}

void DeleteAutoStartEntry(const std::string& name) {
  const TRegistryKey key = OpenRunKey();
  if (key && !name.empty()) {
    RegDeleteValueW(key.get(), WideFromUtf8(name).c_str());
  }
}
