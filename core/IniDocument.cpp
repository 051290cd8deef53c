/*
 * Holds an INI file as a list of lines, each with the line end it had, and answers every lookup by
 * scanning that list again. Parse strips a byte order mark and remembers the encoding; Serialize
 * joins the lines and puts the mark back. In between, the text is handled as UTF-8. Edits change
 * or insert single lines, so comments, blank lines and unknown content pass through.
 */
#include "core/IniDocument.h"

#include "core/AsciiCase.h"
#include "core/TextEncoding.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// The name of a section header line: the text between "[" and "]" (or the
// end of the line), trimmed.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') {
    return std::nullopt;
  }
  line.remove_prefix(1);
  return Trim(line.substr(0, line.find(']')));
}

// Both views point into the line they were split from, so they last only until that line's text
// changes.
struct Entry {
  std::string_view key;
  std::string_view value;
};

// Splits at the first "=", so "a=b=c" gives key "a" and value "b=c". Comments, section headers and
// lines without "=" give nothing.
std::optional<Entry> EntryOf(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() == ';' || line.front() == '[') {
    return std::nullopt;
  }
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) {
    return std::nullopt;
  }
  return Entry{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

// Removes one pair at most, and a lone quote character stays. Blanks inside the quotes survive,
// because trimming has already happened outside them.
std::string_view Unquote(std::string_view value) {
  const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                      (value.front() == '"' || value.front() == '\'');
  return quoted ? value.substr(1, value.size() - 2) : value;
}

std::string_view UpToNul(std::string_view value) {
  return value.substr(0, value.find('\0'));
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view fileBytes) {
  IniDocument document;
  std::string text;
  if (fileBytes.starts_with(kUtf16LeBom)) {
    document.encoding_ = Encoding::Utf16LeBom;
    text = Utf16LeToUtf8(fileBytes.substr(kUtf16LeBom.size()));
  } else if (fileBytes.starts_with(kUtf8Bom)) {
    document.encoding_ = Encoding::Utf8Bom;
    text = fileBytes.substr(kUtf8Bom.size());
  } else {
    text = fileBytes;
  }
  std::size_t start = 0;
  // "a\r\nb" becomes {"a", "\r\n"} and {"b", ""}. A text that ends with a line break gets no extra
  // empty line after it.
  while (start < text.size()) {
    const auto breakAt = text.find_first_of("\r\n", start);
    if (breakAt == std::string::npos) {
      document.lines_.push_back({text.substr(start), ""});
      break;
    }
    // A CR directly followed by LF is one line end; taken separately they would add an empty line
    // between. A lone CR or LF also ends a line.
    const bool crlf =
        text[breakAt] == '\r' && breakAt + 1 < text.size() && text[breakAt + 1] == '\n';
    const std::size_t endingSize = crlf ? 2 : 1;
    document.lines_.push_back(
        {text.substr(start, breakAt - start), text.substr(breakAt, endingSize)});
    start = breakAt + endingSize;
  }
  return document;
}

std::optional<std::size_t> IniDocument::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i].text);
    if (name && EqualIgnoringAsciiCase(*name, section)) {
      return i;
    }
  }
  return std::nullopt;
}

// The index just past the section: that of the next header line, or the number of lines when none
// follows.
std::size_t IniDocument::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && !SectionName(lines_[i].text)) {
    ++i;
  }
  return i;
}

std::optional<std::size_t> IniDocument::FindKey(std::size_t header, std::string_view key) const {
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const auto entry = EntryOf(lines_[i].text);
    if (entry && EqualIgnoringAsciiCase(entry->key, key)) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::string> IniDocument::Value(std::string_view section,
                                              std::string_view key) const {
  const auto header = FindSection(section);
  if (!header) {
    return std::nullopt;
  }
  const auto line = FindKey(*header, key);
  if (!line) {
    return std::nullopt;
  }
  // Quotes go before the cut at NUL; the other way round, a NUL inside the quotes would remove the
  // closing one and leave the opening one in the value. EntryOf has a result here, since FindKey
  // returns only lines that have one.
  return std::string(UpToNul(Unquote(EntryOf(lines_[*line].text)->value)));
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
  // A blank line sets the new section apart, unless the file is empty or already ends with a blank
  // line.
  if (!lines_.empty() && !Trim(lines_.back().text).empty()) {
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
    // The key is copied because the view points into the text replaced next. The file's spelling
    // of it is kept: setting "key" to 2 over "Key = 1" gives "Key=2".
    const std::string writtenKey(EntryOf(lines_[*line].text)->key);
    lines_[*line].text = writtenKey + "=" + std::string(value);
    return;
  }
  // A new key goes after the section's last non-blank line, so a blank line
  // that separates it from the next section stays where it is.
  std::size_t insertAt = *header + 1;
  const std::size_t end = SectionEnd(*header);
  for (std::size_t i = *header + 1; i < end; ++i) {
    if (!Trim(lines_[i].text).empty()) {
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
  switch (encoding_) {
    case Encoding::Utf16LeBom:
      return std::string(kUtf16LeBom) + Utf8ToUtf16Le(text);
    case Encoding::Utf8Bom:
      return std::string(kUtf8Bom) + text;
    case Encoding::Utf8:
      break;
  }
  return text;
}
