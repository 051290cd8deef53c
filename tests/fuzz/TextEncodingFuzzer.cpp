// The UTF-8 and UTF-16LE conversions on any bytes, checked against GLib's:
// the results are always well-formed, well-formed text converts both ways
// unchanged, and a cut to a number of UTF-16 units is the longest prefix that
// fits.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/TextEncoding.h"
#include "platform/glib/GLibHandles.h"
#include "tests/fuzz/Require.h"

namespace {

// GLib stops at NUL, which both forms can hold.
bool IsWellFormedUtf8(std::string text) {
  std::replace(text.begin(), text.end(), '\0', ' ');
  return g_utf8_validate_len(text.data(), text.size(), nullptr);
}

// Nothing for text GLib cannot convert, and for text with a NUL unit, where
// GLib stops.
std::optional<std::string> GLibUtf16ToUtf8(std::string_view bytes) {
  if (bytes.size() % 2 != 0) {
    return std::nullopt;
  }
  std::vector<gunichar2> units(bytes.size() / 2);
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<gunichar2>(static_cast<unsigned char>(bytes[2 * i]) |
                                      static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  if (std::find(units.begin(), units.end(), 0) != units.end()) {
    return std::nullopt;
  }
  glong written = 0;
  const GText text(
      g_utf16_to_utf8(units.data(), static_cast<glong>(units.size()), nullptr, &written, nullptr));
  if (!text) {
    return std::nullopt;
  }
  return std::string(text.get(), static_cast<std::size_t>(written));
}

std::size_t Utf16Units(std::string_view text) {
  return Utf8ToUtf16Le(text).size() / 2;
}

void CheckUtf16Decoding(std::string_view bytes) {
  const std::string text = Utf16LeToUtf8(bytes);
  Require(IsWellFormedUtf8(text));
  if (const auto expected = GLibUtf16ToUtf8(bytes)) {
    Require(text == *expected);
    Require(Utf8ToUtf16Le(text) == bytes);
  }
}

void CheckUtf8Encoding(std::string_view text) {
  const std::string bytes = Utf8ToUtf16Le(text);
  Require(bytes.size() % 2 == 0);
  const std::string back = Utf16LeToUtf8(bytes);
  Require(IsWellFormedUtf8(back));
  if (IsWellFormedUtf8(std::string(text))) {
    Require(back == text);
  }
}

void CheckTruncation(std::string_view text, std::size_t maxUnits) {
  const std::string whole = Utf16LeToUtf8(Utf8ToUtf16Le(text));
  const std::string cut = TruncateToUtf16Units(text, maxUnits);
  Require(whole.starts_with(cut));
  Require(Utf16Units(cut) <= maxUnits);
  if (cut.size() < whole.size()) {
    const char* next = g_utf8_next_char(whole.data() + cut.size());
    const std::string longer = whole.substr(0, static_cast<std::size_t>(next - whole.data()));
    Require(Utf16Units(longer) > maxUnits);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckUtf16Decoding(bytes);
  CheckUtf8Encoding(bytes);
  for (const std::size_t maxUnits : {std::size_t{0}, std::size_t{1}, size / 3, std::size_t{2047}}) {
    CheckTruncation(bytes, maxUnits);
  }
  return 0;
}
