#include "platform/win32/FileBeside.h"

#include <algorithm>
#include <atomic>

TKernelHandle CreateFileBeside(const std::wstring& path, std::wstring& created) {
  static std::atomic<unsigned> counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    created = path + L".part" + std::to_wstring(GetCurrentProcessId()) + L"-" +
              std::to_wstring(counter++);
    TKernelHandle file = OwnHandle(CreateFileW(created.c_str(), GENERIC_WRITE, 0, nullptr,
                                               CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr));
    if (file || GetLastError() != ERROR_FILE_EXISTS) {
      return file;
    }
  }
  return nullptr;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}
