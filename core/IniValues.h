#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// The values of one INI file, parsed once for any number of lookups with the
// private-profile reading rules: names match without regard to ASCII case,
// the first section of a name and the first key of a name in it win, and a
// value is trimmed, without enclosing matching quotes, up to its first NUL.
// Only what a lookup can find is kept, not the file's lines.
class IniValues {
 public:
  static IniValues Parse(std::string_view fileBytes);

  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

 private:
  // Keys and sections by their names in lower case.
  using Section = std::unordered_map<std::string, std::string>;
  std::unordered_map<std::string, Section> sections_;
};
