#include "core/IniLines.h"

#include "core/TextEncoding.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Unquote(std::string_view value) {
  const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                      (value.front() == '"' || value.front() == '\'');
  return quoted ? value.substr(1, value.size() - 2) : value;
}

}  // namespace

std::string IniText(std::string_view fileBytes, IniEncoding& encoding) {
  if (fileBytes.starts_with(kUtf16LeBom)) {
    encoding = IniEncoding::Utf16LeBom;
    return Utf16LeToUtf8(fileBytes.substr(kUtf16LeBom.size()));
  }
  if (fileBytes.starts_with(kUtf8Bom)) {
    encoding = IniEncoding::Utf8Bom;
    return std::string(fileBytes.substr(kUtf8Bom.size()));
  }
  encoding = IniEncoding::Utf8;
  return std::string(fileBytes);
}

std::string IniFileBytes(std::string_view text, IniEncoding encoding) {
  switch (encoding) {
    case IniEncoding::Utf16LeBom:
      return std::string(kUtf16LeBom) + Utf8ToUtf16Le(text);
    case IniEncoding::Utf8Bom:
      return std::string(kUtf8Bom) + std::string(text);
    case IniEncoding::Utf8:
      break;
  }
  return std::string(text);
}

void ForEachIniLine(
    std::string_view text,
    const std::function<void(std::string_view line, std::string_view ending)>& visit) {
  std::size_t start = 0;
  while (start < text.size()) {
    const auto breakAt = text.find_first_of("\r\n", start);
    if (breakAt == std::string_view::npos) {
      visit(text.substr(start), "");
      return;
    }
    const bool crlf =
        text[breakAt] == '\r' && breakAt + 1 < text.size() && text[breakAt + 1] == '\n';
    const std::size_t endingSize = crlf ? 2 : 1;
    visit(text.substr(start, breakAt - start), text.substr(breakAt, endingSize));
    start = breakAt + endingSize;
  }
}

std::string_view TrimIniBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::optional<std::string_view> IniSectionName(std::string_view line) {
  line = TrimIniBlanks(line);
  if (line.empty() || line.front() != '[') {
    return std::nullopt;
  }
  line.remove_prefix(1);
  return TrimIniBlanks(line.substr(0, line.find(']')));
}

std::optional<IniEntry> IniEntryOf(std::string_view line) {
  line = TrimIniBlanks(line);
  if (line.empty() || line.front() == ';' || line.front() == '[') {
    return std::nullopt;
  }
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) {
    return std::nullopt;
  }
  return IniEntry{TrimIniBlanks(line.substr(0, equals)), TrimIniBlanks(line.substr(equals + 1))};
}

std::string IniValueText(std::string_view value) {
  value = Unquote(value);
  return std::string(value.substr(0, value.find('\0')));
}
