#include "core/IniDocument.h"

#include "core/AsciiCase.h"

IniDocument IniDocument::Parse(std::string_view fileBytes) {
  IniDocument document;
  const std::string text = IniText(fileBytes, document.encoding_);
  ForEachIniLine(text, [&](std::string_view line, std::string_view ending) {
    document.lines_.push_back({std::string(line), std::string(ending)});
  });
  return document;
}

std::optional<std::size_t> IniDocument::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = IniSectionName(lines_[i].text);
    if (name && EqualIgnoringAsciiCase(*name, section)) {
      return i;
    }
  }
  return std::nullopt;
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && !IniSectionName(lines_[i].text)) {
    ++i;
  }
  return i;
}

std::optional<std::size_t> IniDocument::FindKey(std::size_t header, std::string_view key) const {
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const auto entry = IniEntryOf(lines_[i].text);
    if (entry && EqualIgnoringAsciiCase(entry->key, key)) {
      return i;
    }
  }
  return std::nullopt;
}

// New lines take the first line end found in the file, so a CRLF file gets CRLF; a file without
// any gets "\n".
std::string IniDocument::LineEnding() const {
  for (const Line& line : lines_) {
    if (!line.ending.empty()) {
      return line.ending;
    }
  }
  return "\n";
}

void IniDocument::InsertLine(std::size_t index, std::string text) {
  const std::string ending = LineEnding();
  // A last line without a line end gets one first, or the new text would run on in the same line.
  if (index > 0 && lines_[index - 1].ending.empty()) {
    lines_[index - 1].ending = ending;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), Line{std::move(text), ending});
}

void IniDocument::AppendSection(std::string_view section, std::string_view key,
                                std::string_view value) {
  if (!lines_.empty() && !TrimIniBlanks(lines_.back().text).empty()) {
    InsertLine(lines_.size(), "");
  }
  InsertLine(lines_.size(), "[" + std::string(section) + "]");
  InsertLine(lines_.size(), std::string(key) + "=" + std::string(value));
}

void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const auto header = FindSection(section);
  if (!header) {
    AppendSection(section, key, value);
    return;
  }
  if (const auto line = FindKey(*header, key)) {
    const std::string writtenKey(IniEntryOf(lines_[*line].text)->key);
    lines_[*line].text = writtenKey + "=" + std::string(value);
    return;
  }
  // A new key goes after the section's last non-blank line, so a blank line
  // that separates it from the next section stays where it is.
  std::size_t insertAt = *header + 1;
  const std::size_t end = SectionEnd(*header);
  for (std::size_t i = *header + 1; i < end; ++i) {
    if (!TrimIniBlanks(lines_[i].text).empty()) {
      insertAt = i + 1;
    }
  }
  InsertLine(insertAt, std::string(key) + "=" + std::string(value));
}

std::string IniDocument::Serialize() const {
  std::string text;
  for (const Line& line : lines_) {
    text += line.text;
    text += line.ending;
  }
  return IniFileBytes(text, encoding_);
}
