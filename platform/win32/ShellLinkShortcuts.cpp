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

// "*.lnk" also matches the short names of longer extensions (".lnk2").
bool HasLinkExtension(const wchar_t* name) {
  const std::wstring_view text = name;
  return text.size() > 4 &&
         CompareStringOrdinal(text.data() + text.size() - 4, 4, L".lnk", 4, TRUE) == CSTR_EQUAL;
}

}  // namespace

std::vector<std::string> ShortcutFilesIn(const std::string& folder) {
  std::vector<std::string> links;
  const std::wstring prefix = WideFromUtf8(folder) + L"\\";
  WIN32_FIND_DATAW found{};
  const TFindHandle search = OwnFindHandle(FindFirstFileExW(
      (prefix + L"*.lnk").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0));
  if (!search) {
    return links;
  }
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        HasLinkExtension(found.cFileName)) {
      links.push_back(Utf8FromWide(prefix + found.cFileName));
    }
  } while (FindNextFileW(search.get(), &found));
  return links;
}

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
