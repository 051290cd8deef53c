#include "platform/win32/WinApi.h"

// After windows.h, which they rest on.
#include <shellapi.h>
#include <shlobj.h>

#include "platform/Shortcuts.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Handles.h"

// Shortcuts are the shell's .lnk files, read through its ShellLink object.

namespace {

bool IsExistingFile(const wchar_t* path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::string ShortcutProgram(const std::string& link) {
  const std::wstring path = WideFromUtf8(link);
  // The link's path travels in a buffer of MAX_PATH units, NUL included.
  if (path.empty() || path.size() >= MAX_PATH) {
    return {};
  }
  const TComScope com;
  TComPtr<IShellLinkW> shellLink;
  TComPtr<IPersistFile> file;
  if (!com.Usable() ||
      FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              shellLink.PutVoid())) ||
      FAILED(shellLink->QueryInterface(IID_IPersistFile, file.PutVoid())) ||
      FAILED(file->Load(path.c_str(), STGM_READ)) ||
      FAILED(shellLink->Resolve(nullptr, SLR_NO_UI))) {
    return {};
  }
  wchar_t target[MAX_PATH + 1] = {};
  WIN32_FIND_DATAW found{};
  // S_FALSE: the link names a shell item that is no file.
  if (shellLink->GetPath(target, MAX_PATH + 1, &found, 0) != S_OK || !IsExistingFile(target)) {
    return {};
  }
  return Utf8FromWide(target);
}

void RemoveFromDesktopFavourites(const std::string& link) {
  ShellExecuteW(nullptr, L"taskbarunpin", WideFromUtf8(link).c_str(), nullptr, nullptr,
                SW_SHOWNORMAL);
}
