
#include "platform/win32/WinApi.h"

#include <vector>

#include "core/IniStore.h"
#include "platform/Debug.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Handles.h"

namespace {

// The private-profile functions write a file they create in the ANSI code
// page, which loses every character that the code page lacks. A file that
// starts as UTF-16 with a byte-order mark is written in UTF-16 from then on.
void CreateAsUtf16(const std::wstring& fileName) {
  const TKernelHandle file = OwnHandle(CreateFileW(fileName.c_str(), GENERIC_WRITE, 0, nullptr,
                                                   CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    return;
  }
  const unsigned char bom[] = {0xFF, 0xFE};
  DWORD written = 0;
  WriteFile(file.get(), bom, sizeof bom, &written, nullptr);
}

// The system keeps the file and reads it at each call.
class TPrivateProfile final : public TIniSnapshot {
 public:
  explicit TPrivateProfile(const std::string& fileName) : fileName_(WideFromUtf8(fileName)) {}

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue, std::size_t bufferUnits) const override {
    if (bufferUnits == 0) {
      return {};
    }
    std::vector<wchar_t> buffer(bufferUnits);
    const DWORD units =
        GetPrivateProfileStringW(WideFromUtf8(section).c_str(), WideFromUtf8(key).c_str(),
                                 WideFromUtf8(defaultValue).c_str(), buffer.data(),
                                 static_cast<DWORD>(bufferUnits), fileName_.c_str());
    return Utf8FromWide(std::wstring_view(buffer.data(), units));
  }

 private:
  std::wstring fileName_;
};

}  // namespace

std::unique_ptr<const TIniSnapshot> ReadIniSnapshot(const std::string& fileName) {
  return std::make_unique<TPrivateProfile>(fileName);
}

bool WriteIniString(const std::string& fileName, std::string_view section, std::string_view key,
                    std::string_view value) {
  const std::wstring file = WideFromUtf8(fileName);
  CreateAsUtf16(file);
  if (!WritePrivateProfileStringW(WideFromUtf8(section).c_str(), WideFromUtf8(key).c_str(),
                                  WideFromUtf8(value).c_str(), file.c_str())) {
    dbgln_if(DebugArea::Settings, "[", section, "] ", key, " is not written to ", fileName,
             ": error ", GetLastError());
    return false;
  }
  return true;
}
