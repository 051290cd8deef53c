#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/IniLines.h"

// The text of one INI file, line by line, with the private-profile writing
// rules (IniValues reads it). Lines that a write does not touch keep their bytes and
// line ends; the file's encoding is kept too.
class IniDocument {
 public:
  using Encoding = IniEncoding;

  static IniDocument Parse(std::string_view fileBytes);

  // Replaces the first matching key's value, or adds the key (and the
  // section) when missing. Names and value must already be valid.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);

  std::string Serialize() const;
  Encoding FileEncoding() const { return encoding_; }

 private:
  struct Line {
    std::string text;
    std::string ending;
  };

  std::optional<std::size_t> FindSection(std::string_view section) const;
  std::size_t SectionEnd(std::size_t header) const;
  std::optional<std::size_t> FindKey(std::size_t header, std::string_view key) const;
  std::string LineEnding() const;
  void AppendSection(std::string_view section, std::string_view key, std::string_view value);
  void InsertLine(std::size_t index, std::string text);

  Encoding encoding_ = Encoding::Utf8;
  std::vector<Line> lines_;
};
