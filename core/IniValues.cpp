#include "core/IniValues.h"

#include "core/AsciiCase.h"
#include "core/IniLines.h"

IniValues IniValues::Parse(std::string_view fileBytes) {
  IniValues values;
  IniEncoding encoding{};
  const std::string text = IniText(fileBytes, encoding);
  // Entries count only in the first section of their section's name.
  Section* current = nullptr;
  ForEachIniLine(text, [&](std::string_view line, std::string_view) {
    if (const auto name = IniSectionName(line)) {
      auto [section, first] = values.sections_.try_emplace(AsciiLower(std::string(*name)));
      current = first ? &section->second : nullptr;
    } else if (const auto entry = current != nullptr ? IniEntryOf(line) : std::nullopt) {
      current->try_emplace(AsciiLower(std::string(entry->key)), IniValueText(entry->value));
    }
  });
  return values;
}

std::optional<std::string> IniValues::Value(std::string_view section, std::string_view key) const {
  const auto found = sections_.find(AsciiLower(std::string(section)));
  if (found == sections_.end()) {
    return std::nullopt;
  }
  const auto entry = found->second.find(AsciiLower(std::string(key)));
  if (entry == found->second.end()) {
    return std::nullopt;
  }
  return entry->second;
}
