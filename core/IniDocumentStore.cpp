#include <mutex>

#include "core/IniDocument.h"
#include "core/IniStore.h"
#include "core/TextEncoding.h"
#include "platform/Debug.h"
#include "platform/FileBytes.h"

namespace {

std::mutex& WriterMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::string ReadIniString(const std::string& fileName, std::string_view section,
                          std::string_view key, std::string_view defaultValue,
                          std::size_t bufferUnits) {
  const std::size_t maxUnits = bufferUnits == 0 ? 0 : bufferUnits - 1;
  const FileContent file = ReadConfigFile(fileName);
  if (file.outcome == ReadOutcome::Unreadable) {
    dbgln_if(DebugArea::Settings, fileName, " cannot be read: [", section, "] ", key,
             " takes its default");
  }
  if (file.outcome != ReadOutcome::Read) {
    return TruncateToUtf16Units(defaultValue, maxUnits);
  }
  const auto value = IniDocument::Parse(file.bytes).Value(section, key);
  return TruncateToUtf16Units(value ? *value : defaultValue, maxUnits);
}

bool WriteIniString(const std::string& fileName, std::string_view section, std::string_view key,
                    std::string_view value) {
  const std::lock_guard lock(WriterMutex());
  const FileContent file = ReadConfigFile(fileName);
  if (file.outcome == ReadOutcome::Unreadable) {
    dbgln_if(DebugArea::Settings, "[", section, "] ", key, " is not written: ", fileName,
             " cannot be read");
    return false;
  }
  IniDocument document = IniDocument::Parse(file.bytes);
  document.SetValue(section, key, value);
  if (!ReplaceFileAtomically(fileName, document.Serialize())) {
    dbgln_if(DebugArea::Settings, "[", section, "] ", key, " is not written: ", fileName,
             " cannot be replaced");
    return false;
  }
  return true;
}
