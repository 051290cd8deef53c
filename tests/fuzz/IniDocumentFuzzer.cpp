// Reading INI text of any content: parsing and serialising again gives the
// same bytes, lookups ignore ASCII case, and values never carry a NUL.
#include <string>

#include "core/IniDocument.h"
#include "core/IniValues.h"
#include "core/TextEncoding.h"
#include "tests/fuzz/FuzzFields.h"
#include "tests/fuzz/Require.h"

namespace {

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

// UTF-16 text is held as UTF-8 in between, so only a body that survives
// that conversion can come back byte for byte.
bool SurvivesConversion(std::string_view fileBytes) {
  if (!fileBytes.starts_with("\xFF\xFE")) {
    return true;
  }
  const std::string_view body = fileBytes.substr(2);
  return Utf8ToUtf16Le(Utf16LeToUtf8(body)) == body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = SplitFields(data, size, 3);
  const std::string_view section = fields[0];
  const std::string_view key = fields[1];
  const std::string_view fileBytes = fields[2];

  const IniDocument document = IniDocument::Parse(fileBytes);
  Require(!SurvivesConversion(fileBytes) || document.Serialize() == fileBytes);
  const IniValues values = IniValues::Parse(fileBytes);
  const auto value = values.Value(section, key);
  Require(!value || value->find('\0') == std::string::npos);
  Require(values.Value(AsciiUpper(section), AsciiUpper(key)) == value);
  return 0;
}
