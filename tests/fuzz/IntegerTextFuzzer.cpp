// The integer rules on any text, against plain readings of the rules: an
// optional sign and decimal digits that fit 32 bits, or "$" and 1 to 8
// hexadecimal digits taken as a 32-bit pattern. Every int also reads back
// from its own decimal and "$" forms.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "core/IntegerText.h"
#include "tests/fuzz/Require.h"

namespace {

bool AllOf(std::string_view text, const char* allowed) {
  return text.find_first_not_of(allowed) == std::string_view::npos;
}

std::optional<int> ExpectedDecimal(bool negative, std::string_view digits) {
  if (digits.empty() || !AllOf(digits, "0123456789")) {
    return std::nullopt;
  }
  // Leading zeros do not count towards the length limit, so "000000000042" becomes "42". For "000"
  // the search gives npos, and the minimum keeps one digit, "0".
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
  std::int64_t value = 0;
  // Ten digits cover every 32-bit value and fit in 64 bits, so the from_chars below cannot
  // overflow.
  if (digits.size() > 10) {
    return std::nullopt;
  }
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Negating in 64 bits before the range test lets "-2147483648" through while "2147483648" is
  // refused.
  value = negative ? -value : value;
  if (value < INT32_MIN || value > INT32_MAX) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

std::optional<int> ExpectedHex(bool negative, std::string_view digits) {
  if (digits.empty() || digits.size() > 8 || !AllOf(digits, "0123456789abcdefABCDEF")) {
    return std::nullopt;
  }
  std::uint32_t pattern = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), pattern, 16);
  // The sign works modulo 2^32, so "$FFFFFFFF" and "-$1" both give -1.
  return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
}

struct Signed {
  bool negative = false;
  std::string_view rest;
};

// Takes off one sign at most: "--5" leaves "-5", which the digit tests then refuse.
Signed WithoutSign(std::string_view text) {
  if (text.starts_with('-') || text.starts_with('+')) {
    return {text.front() == '-', text.substr(1)};
  }
  return {false, text};
}

std::string HexPattern(int value) {
  // to_chars writes no terminator; the ninth, zeroed char ends even the longest text, "ffffffff"
  // for -1.
  char digits[9] = {};
  std::to_chars(digits, digits + 8, static_cast<std::uint32_t>(value), 16);
  return digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Signed split = WithoutSign(text);
  Require(ParseDecimal(text) == ExpectedDecimal(split.negative, split.rest));
  // The sign comes before the "$", so the form is chosen from what follows the sign.
  const bool hex = split.rest.starts_with('$');
  Require(ParseInteger(text) == (hex ? ExpectedHex(split.negative, split.rest.substr(1))
                                     : ExpectedDecimal(split.negative, split.rest)));

  if (size >= sizeof(int)) {
    int value = 0;
    // Copying the bytes avoids reading an int through a pointer that may not be aligned for one.
    std::memcpy(&value, data, sizeof value);
    Require(ParseDecimal(std::to_string(value)) == value);
    Require(ParseInteger("$" + HexPattern(value)) == value);
  }
  return 0;
}
