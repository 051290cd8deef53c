// The running executable's path as the loader knows it.
#include "platform/win32/WinApi.h"

#include "platform/ExecutableFile.h"
#include "platform/win32/WideText.h"

std::string RunningExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return {};
    }
    // A path that fills the buffer may have been cut short.
    if (length < path.size()) {
      path.resize(length);
      return Utf8FromWide(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string ProgramFileName(const std::string& stem) {
  return stem + ".exe";
}
