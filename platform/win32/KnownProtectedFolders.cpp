// The folders a removal never takes whole on Windows: drive roots, the
// system's folders and everything below the Windows folder, the profiles and
// the user's known folders, compared by their real paths.
#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ProtectedFolders.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Handles.h"

namespace {

const int kKnownFolders[] = {
    CSIDL_WINDOWS,          CSIDL_SYSTEM,
    CSIDL_SYSTEMX86,        CSIDL_PROGRAM_FILES,
    CSIDL_PROGRAM_FILESX86, CSIDL_PROGRAM_FILES_COMMON,
    CSIDL_COMMON_APPDATA,   CSIDL_PROFILE,
    CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY,
    CSIDL_PERSONAL,         CSIDL_COMMON_DOCUMENTS,
    CSIDL_MYMUSIC,          CSIDL_MYPICTURES,
    CSIDL_MYVIDEO,          CSIDL_APPDATA,
    CSIDL_LOCAL_APPDATA,    CSIDL_STARTMENU,
    CSIDL_COMMON_STARTMENU, CSIDL_PROGRAMS,
    CSIDL_COMMON_PROGRAMS,  CSIDL_STARTUP,
    CSIDL_COMMON_STARTUP,   CSIDL_TEMPLATES,
    CSIDL_FAVORITES,        CSIDL_FONTS,
    CSIDL_SENDTO,           CSIDL_RECENT,
};

// Upper case, "\" as the only delimiter and none at the end: how paths are
// compared, as the file system compares names.
std::wstring Comparable(std::wstring path) {
  std::replace(path.begin(), path.end(), L'/', L'\\');
  while (path.size() > 3 && path.back() == L'\\') {
    path.pop_back();
  }
  if (!path.empty()) {
    CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
  }
  return path;
}

// The path with every link and junction resolved; empty when it does not exist.
std::wstring RealPath(const std::wstring& path) {
  const TKernelHandle folder = OwnHandle(CreateFileW(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!folder) {
    return {};
  }
  std::wstring real(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(folder.get(), real.data(),
                                           static_cast<DWORD>(real.size()), FILE_NAME_NORMALIZED);
  if (length >= real.size()) {
    real.resize(length + 1);
    length = GetFinalPathNameByHandleW(folder.get(), real.data(), static_cast<DWORD>(real.size()),
                                       FILE_NAME_NORMALIZED);
  }
  if (length == 0 || length >= real.size()) {
    return {};
  }
  real.resize(length);
  if (real.starts_with(L"\\\\?\\UNC\\")) {
    return Comparable(L"\\\\" + real.substr(8));
  }
  return Comparable(real.starts_with(L"\\\\?\\") ? real.substr(4) : real);
}

// Whether `folder` is `other` or holds it somewhere below.
bool Holds(const std::wstring& folder, const std::wstring& other) {
  if (folder.empty() || other.empty()) {
    return false;
  }
  const std::wstring prefix = folder.back() == L'\\' ? folder : folder + L'\\';
  return other == folder || other.starts_with(prefix);
}

std::wstring ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  return SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE) ? Comparable(path) : std::wstring();
}

// The known folders, and the folder that holds the profiles.
std::vector<std::wstring> KnownFolders() {
  std::vector<std::wstring> folders;
  for (const int csidl : kKnownFolders) {
    folders.push_back(ShellFolder(csidl));
  }
  const std::wstring profile = ShellFolder(CSIDL_PROFILE);
  folders.push_back(profile.substr(0, profile.rfind(L'\\')));
  std::erase(folders, std::wstring());
  return folders;
}

bool IsDriveRoot(const std::wstring& folder) {
  return folder.size() <= 3 ||
         (folder.starts_with(L"\\\\") && std::count(folder.begin() + 2, folder.end(), L'\\') <= 1);
}

}  // namespace

bool IsProtectedFolder(const std::string& folder) {
  const std::wstring given = Comparable(WideFromUtf8(folder));
  const std::wstring real = RealPath(given);
  // A folder reached through a link or junction, or one that is not there.
  if (real.empty() || real != given || IsDriveRoot(given)) {
    return true;
  }
  const std::wstring windows = RealPath(ShellFolder(CSIDL_WINDOWS));
  if (Holds(windows, real)) {
    return true;
  }
  const std::vector<std::wstring> known = KnownFolders();
  return std::any_of(known.begin(), known.end(), [&](const std::wstring& other) {
    return Holds(given, other) || Holds(real, RealPath(other));
  });
}
