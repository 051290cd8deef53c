// The shell folders as the shell itself names them.
#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <shlobj.h>

#include "platform/ShellFolders.h"
#include "platform/win32/WideText.h"

std::string QueryShellFolder(int csidl) {
  wchar_t folder[MAX_PATH] = {};
  // A failed query names no folder: an empty text would stand for the root
  // of the current drive in whatever is appended to it.
  if (!SHGetSpecialFolderPathW(nullptr, folder, csidl, FALSE) || folder[0] == L'\0') {
    return {};
  }
  std::wstring path = folder;
  // A drive's root keeps its delimiter: "C:" alone is a drive's current folder.
  while (path.size() > 3 && path.back() == L'\\') {
    path.pop_back();
  }
  return Utf8FromWide(path);
}
