
#include "platform/win32/WinApi.h"

#include "platform/AutoStart.h"
#include "platform/Debug.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Handles.h"

// Session start entries are string values of the user's Run key. The shell
// keeps the entries that the user has turned off (in the Task Manager or the
// Settings) in a key of its own, under the same names.

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kApprovalKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// Created when missing, with the rights the entries need and no more.
TRegistryKey OpenKey(const wchar_t* path) {
  HKEY key = nullptr;
  const LSTATUS status =
      RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) {
    dbgln_if(DebugArea::Shell, "the key ", Utf8FromWide(path), " cannot be opened: error ", status);
    return nullptr;
  }
  return TRegistryKey(key);
}

// The shell's approval record starts with a flag byte whose lowest bit says
// that the entry is off.
bool TurnedOff(const std::wstring& name) {
  BYTE record[12] = {};
  DWORD size = sizeof record;
  return RegGetValueW(HKEY_CURRENT_USER, kApprovalKey, name.c_str(), RRF_RT_REG_BINARY, nullptr,
                      record, &size) == ERROR_SUCCESS &&
         size > 0 && (record[0] & 1) != 0;
}

// The value data the shell runs: the program quoted, then each argument.
std::wstring CommandLine(const TAutoStartCommand& command) {
  std::wstring line = L"\"" + WideFromUtf8(command.Program) + L"\"";
  for (const std::string& argument : command.Arguments) {
    line += L" " + WideFromUtf8(argument);
  }
  return line;
}

// A key that is missing holds no value to delete, and is not made for it.
void DeleteValue(const wchar_t* path, const std::wstring& name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_SET_VALUE, &opened) == ERROR_SUCCESS) {
    const TRegistryKey key(opened);
    RegDeleteValueW(key.get(), name.c_str());
  }
}

}  // namespace

bool AutoStartEntryActive(const std::string& name) {
  const TRegistryKey key = OpenKey(kRunKey);
  const std::wstring valueName = WideFromUtf8(name);
  return key && !name.empty() &&
         RegQueryValueExW(key.get(), valueName.c_str(), nullptr, nullptr, nullptr, nullptr) ==
             ERROR_SUCCESS &&
         !TurnedOff(valueName);
}

void WriteAutoStartEntry(const std::string& name, const TAutoStartCommand& command) {
  const TRegistryKey key = OpenKey(kRunKey);
  if (!key || name.empty()) {
    return;
  }
  const std::wstring valueName = WideFromUtf8(name);
  const std::wstring data = CommandLine(command);
  const LSTATUS status = RegSetValueExW(key.get(), valueName.c_str(), 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(data.c_str()),
                                        static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  if (status != ERROR_SUCCESS) {
    dbgln_if(DebugArea::Shell, "the Run value ", name, " is not written: error ", status);
    return;
  }
  DeleteValue(kApprovalKey, valueName);
}

void DeleteAutoStartEntry(const std::string& name) {
  if (name.empty()) {
    return;
  }
  DeleteValue(kRunKey, WideFromUtf8(name));
  DeleteValue(kApprovalKey, WideFromUtf8(name));
}
