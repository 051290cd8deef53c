// The installation on Windows: registered under the machine's Uninstall key;
// the program's icons live in its own file and its shortcuts.
#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <shlobj.h>

#include "platform/Debug.h"
#include "platform/Installation.h"
#include "platform/win32/BrowserFeatureKeys.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Handles.h"

namespace {

constexpr const wchar_t* kUninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// view: the 64-bit or the 32-bit registry, either of which an installer may
// have written.
void RemoveUninstallEntryIn(REGSAM view, const std::wstring& title) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ | KEY_WRITE | DELETE | view,
                    &opened) != ERROR_SUCCESS) {
    return;
  }
  const TRegistryKey uninstall(opened);
  const LSTATUS status = RegDeleteTreeW(uninstall.get(), title.c_str());
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
    dbgln_if(DebugArea::Uninstall, "cannot remove the uninstall entry: error ", status);
  }
}

// A feature's key goes with the program's value only when nothing else is
// left in it: other programs' values and keys stay.
void RemoveFeatureValue(const wchar_t* feature, const std::wstring& program) {
  const std::wstring path = std::wstring(kFeatureControlKey) + feature;
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &opened) !=
      ERROR_SUCCESS) {
    return;
  }
  const TRegistryKey key(opened);
  RegDeleteValueW(key.get(), program.c_str());
  DWORD subKeys = 0;
  DWORD values = 0;
  if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                       nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
      subKeys == 0 && values == 0) {
    RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
  }
}

}  // namespace

void RemoveBrowserSettings(const std::string& program) {
  const std::wstring name = WideFromUtf8(program);
  if (name.empty()) {
    return;
  }
  for (const wchar_t* feature : kProgramFeatures) {
    RemoveFeatureValue(feature, name);
  }
}

std::vector<std::string> HostFilesBesideProgram() {
  return {};
}

void RemoveUninstallEntry(const std::string& title) {
  const std::wstring name = WideFromUtf8(title);
  if (name.empty()) {
    return;
  }
  RemoveUninstallEntryIn(KEY_WOW64_64KEY, name);
  RemoveUninstallEntryIn(KEY_WOW64_32KEY, name);
}

// The shell caches the icons of the program's file and shortcuts; told that
// associations changed, it drops them.
void RemoveDesktopIcons() {
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}
