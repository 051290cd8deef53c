#include "core/IniFile.h"

#include "core/IniStore.h"
#include "core/IntegerText.h"
#include "core/TextEncoding.h"
#include "platform/Debug.h"

namespace {

bool HasLineBreakOrNul(std::string_view text) {
  // The length is given because the set contains a NUL, at which a plain literal would end.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Parsing trims names, so one with outer blanks would never be found again and each write would
// add another entry.
bool IsTrimmedAndNonEmpty(std::string_view name) {
  return !name.empty() && !IsBlank(name.front()) && !IsBlank(name.back());
}

bool IsValidSectionName(std::string_view section) {
  return IsTrimmedAndNonEmpty(section) && !HasLineBreakOrNul(section) &&
         section.find(']') == std::string_view::npos;
}

bool IsValidKeyName(std::string_view key) {
  return IsTrimmedAndNonEmpty(key) && !HasLineBreakOrNul(key) &&
         key.find('=') == std::string_view::npos && key.front() != '[' && key.front() != ';';
}

// The strings of no file: every key takes its default.
class TNoFile : public TIniSnapshot {
 public:
  std::string ReadString(std::string_view, std::string_view, std::string_view defaultValue,
                         std::size_t bufferUnits) const override {
    return TruncateToUtf16Units(defaultValue, bufferUnits == 0 ? 0 : bufferUnits - 1);
  }
};

std::unique_ptr<const TIniSnapshot> ReadSnapshot(const std::string& fileName) {
  if (fileName.empty()) {
    return std::make_unique<TNoFile>();
  }
  return ReadIniSnapshot(fileName);
}

// "0x1F" becomes "$1F". A bare "0x" and a signed "-0x1F" stay unchanged and then fail to parse.
std::string ApplyHexPrefixRule(std::string text) {
  if (text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return "$" + text.substr(2);
  }
  return text;
}

}  // namespace

TMemIniFile::TMemIniFile(const std::string& fileName) : snapshot_(ReadSnapshot(fileName)) {}

std::string TMemIniFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferUnits) const {
  return snapshot_->ReadString(section, key, defaultValue, bufferUnits);
}

int TMemIniFile::ReadInteger(std::string_view section, std::string_view key,
                             int defaultValue) const {
  const std::string text = ApplyHexPrefixRule(ReadString(section, key, ""));
  return ParseInteger(text).value_or(defaultValue);
}

bool TMemIniFile::ReadBool(std::string_view section, std::string_view key,
                           bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue, std::size_t bufferUnits) const {
  return TMemIniFile(fileName_).ReadString(section, key, defaultValue, bufferUnits);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  return TMemIniFile(fileName_).ReadInteger(section, key, defaultValue);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return TMemIniFile(fileName_).ReadBool(section, key, defaultValue);
}

bool TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (fileName_.empty()) {
    dbgln_if(DebugArea::Settings, "[", section, "] ", key, " is not written: no data folder");
    return false;
  }
  if (!IsValidSectionName(section) || !IsValidKeyName(key) || HasLineBreakOrNul(value)) {
    dbgln_if(DebugArea::Settings, "[", section, "] ", key, " is not written to ", fileName_,
             ": an invalid name, or a value with a line break");
    return false;
  }
  return WriteIniString(fileName_, section, key, value);
}

bool TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}
