// Writing one value into an INI file of any content: a write that succeeds
// keeps the file's encoding and every other line byte for byte, and the
// value reads back by the reading rules; a write that fails leaves the file
// as it was. No temporary file is ever left beside it.
#include <filesystem>
#include <string>
#include <vector>

#include "core/AsciiCase.h"
#include "core/IniFile.h"
#include "core/TextEncoding.h"
#include "platform/FileBytes.h"
#include "tests/fuzz/FuzzFields.h"
#include "tests/fuzz/Require.h"
#include "tests/unit/core/TestHome.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::size_t kUnlimitedUnits = 1 << 20;

struct Line {
  std::string text;
  std::string ending;
  bool operator==(const Line&) const = default;
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const std::size_t breakAt = text.find_first_of("\r\n");
    if (breakAt == std::string_view::npos) {
      lines.push_back({std::string(text), ""});
      break;
    }
    const std::size_t endingSize = text.substr(breakAt).starts_with("\r\n") ? 2 : 1;
    lines.push_back(
        {std::string(text.substr(0, breakAt)), std::string(text.substr(breakAt, endingSize))});
    text.remove_prefix(breakAt + endingSize);
  }
  return lines;
}

std::string_view BomOf(std::string_view bytes) {
  for (const std::string_view bom : {kUtf8Bom, kUtf16LeBom}) {
    if (bytes.starts_with(bom)) {
      return bom;
    }
  }
  return {};
}

// The file's text as UTF-8, as the INI rules see it.
std::string TextOf(std::string_view bytes) {
  const std::string_view bom = BomOf(bytes);
  bytes.remove_prefix(bom.size());
  return bom == kUtf16LeBom ? Utf16LeToUtf8(bytes) : std::string(bytes);
}

// Invalid UTF-8 bytes become U+FFFD.
std::string Sanitized(std::string_view text) {
  return Utf16LeToUtf8(Utf8ToUtf16Le(text));
}

// A UTF-16 file holds what its text becomes after conversion.
std::string AsStored(std::string_view bytes, std::string_view text) {
  return BomOf(bytes) == kUtf16LeBom ? Sanitized(text) : std::string(text);
}

// Only a UTF-16 body that survives conversion to UTF-8 can keep its bytes.
bool KeepsItsBytes(std::string_view bytes) {
  if (BomOf(bytes) != kUtf16LeBom) {
    return true;
  }
  const std::string_view body = bytes.substr(kUtf16LeBom.size());
  return Utf8ToUtf16Le(Utf16LeToUtf8(body)) == body;
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string_view WithoutMatchingQuotes(std::string_view value) {
  const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                      (value.front() == '"' || value.front() == '\'');
  return quoted ? value.substr(1, value.size() - 2) : value;
}

struct Write {
  std::string section;
  std::string key;
  std::string value;

  bool IsEntryLine(const std::string& text) const {
    const std::size_t equals = text.find('=');
    return equals != std::string::npos &&
           EqualIgnoringAsciiCase(std::string_view(text).substr(0, equals), key) &&
           text.substr(equals + 1) == value;
  }
  bool IsHeaderLine(const std::string& text) const { return text == "[" + section + "]"; }
};

// The new lines are the old ones with one block changed: at most one old
// line replaced by the entry, or, as the last line, given the line end it
// lacked (a blank line after a last "\r" makes that "\r\n"), and lines
// added for the entry (a blank line, the section header, the entry).
void RequireOnlyTheWrittenLinesChanged(const std::vector<Line>& before,
                                       const std::vector<Line>& after, const Write& write) {
  std::size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::vector<Line> removed(before.begin() + prefix, before.end() - suffix);
  const std::vector<Line> added(after.begin() + prefix, after.end() - suffix);
  Require(removed.size() <= 1);
  bool removedLineKept = false;
  int entries = 0;
  for (const Line& line : added) {
    const bool endedLastLine = !removed.empty() && suffix == 0 && line.text == removed[0].text &&
                               line.ending.starts_with(removed[0].ending);
    if (endedLastLine && !removedLineKept) {
      removedLineKept = true;
      continue;
    }
    if (write.IsEntryLine(line.text)) {
      ++entries;
      continue;
    }
    Require(line.text.empty() || write.IsHeaderLine(line.text));
  }
  Require(entries == (added.empty() && removed.empty() ? 0 : 1));
}

// Temporary files of a write are named after the file they replace.
void RequireNoTemporaryFile(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + ".";
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    Require(!entry.path().filename().string().starts_with(prefix));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const TestHome home;
  const auto fields = SplitFields(data, size, 4);
  const std::string_view before = fields[3];
  const std::string path = (home.Root() / "lander.ini").string();
  std::filesystem::remove(path);
  if (!before.empty()) {
    WriteFile(path, std::string(before));
  }

  TIniFile ini(path);
  const bool written = ini.WriteString(fields[0], fields[1], fields[2]);
  const std::string after = ReadConfigFile(path).bytes;
  RequireNoTemporaryFile(path);
  if (!written) {
    Require(after == before);
    return 0;
  }
  Require(BomOf(after) == BomOf(before));
  const Write write{AsStored(after, fields[0]), AsStored(after, fields[1]),
                    AsStored(after, fields[2])};
  if (KeepsItsBytes(before)) {
    RequireOnlyTheWrittenLinesChanged(SplitLines(TextOf(before)), SplitLines(TextOf(after)), write);
  }
  const std::string expected = Sanitized(WithoutMatchingQuotes(TrimBlanks(write.value)));
  Require(ini.ReadString(write.section, write.key, "\x01", kUnlimitedUnits) == expected);
  return 0;
}
