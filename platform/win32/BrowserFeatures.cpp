#include "platform/win32/BrowserFeatures.h"

#include <string>

#include "platform/Debug.h"
#include "platform/win32/BrowserFeatureKeys.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/WinApi.h"

namespace {

std::wstring ProgramFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(path.find_last_of(L"\\/") + 1);
}

void SetFeature(const wchar_t* feature, const std::wstring& program, DWORD value) {
  const std::wstring keyPath = std::wstring(kFeatureControlKey) + feature;
  HKEY opened = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &opened, nullptr) != ERROR_SUCCESS) {
    dbgln_if(DebugArea::Browser, "the browser feature key could not be made");
    return;
  }
  const TRegistryKey key(opened);
  RegSetValueExW(key.get(), program.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                 sizeof(value));
}

// The control's newest document mode, whatever the page declares.
constexpr DWORD kEdgeDocumentMode = 11001;

}  // namespace

void SetBrowserFeaturesForProgram() {
  const std::wstring program = ProgramFileName();
  SetFeature(kBrowserEmulation, program, kEdgeDocumentMode);
  SetFeature(kPopupManagement, program, 1);
  SetFeature(kRestrictFileDownload, program, 1);
  SetFeature(kLocalMachineLockdown, program, 1);
}
