#include <mutex>
#include <optional>
#include <utility>

#include "core/IniDocument.h"
#include "core/IniStore.h"
#include "core/IniValues.h"
#include "core/TextEncoding.h"
#include "platform/Debug.h"
#include "platform/FileBytes.h"

namespace {

std::mutex& WriterMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

namespace {

class TParsedIni final : public TIniSnapshot {
 public:
  explicit TParsedIni(std::optional<IniValues> values) : values_(std::move(values)) {}

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue, std::size_t bufferUnits) const override {
    const std::size_t maxUnits = bufferUnits == 0 ? 0 : bufferUnits - 1;
    const auto value = values_ ? values_->Value(section, key) : std::nullopt;
    return TruncateToUtf16Units(value ? *value : defaultValue, maxUnits);
  }

 private:
  // None when the file is missing or cannot be read.
  std::optional<IniValues> values_;
};

}  // namespace

std::unique_ptr<const TIniSnapshot> ReadIniSnapshot(const std::string& fileName) {
  const FileContent file = ReadConfigFile(fileName);
  if (file.outcome == ReadOutcome::Unreadable) {
    dbgln_if(DebugArea::Settings, fileName, " cannot be read: its keys take their defaults");
  }
  if (file.outcome != ReadOutcome::Read) {
    return std::make_unique<TParsedIni>(std::nullopt);
  }
  return std::make_unique<TParsedIni>(IniValues::Parse(file.bytes));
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
