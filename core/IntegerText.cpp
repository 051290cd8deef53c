/*
 * Turns text into an int, or into nothing when any character does not fit or the value is out of
 * range. The sign is split off first, then the digits are read as decimal or, after "$", as
 * hexadecimal. Blanks and a second sign are refused.
 */
#include "core/IntegerText.h"

#include <cstdint>

namespace {

struct Signed {
  bool negative = false;
  std::string_view digits;
};

Signed SplitSign(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    return {text.front() == '-', text.substr(1)};
  }
  return {false, text};
}

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return std::nullopt;
}

std::optional<int> ParseHex(Signed text) {
  // Eight digits fill 32 bits, so a longer text is refused even when it starts with zeros.
  if (text.digits.empty() || text.digits.size() > 8) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  for (const char c : text.digits) {
    const auto digit = HexDigit(c);
    if (!digit) {
      return std::nullopt;
    }
    value = (value << 4) | static_cast<std::uint32_t>(*digit);
  }
  // Negation wraps in unsigned arithmetic: "-$1" becomes FFFFFFFF and so -1, the same result as
  // "$FFFFFFFF".
  if (text.negative) {
    value = 0u - value;
  }
  return static_cast<int>(static_cast<std::int32_t>(value));
}

std::optional<int> ParseUnsignedDecimal(Signed text) {
  if (text.digits.empty()) {
    return std::nullopt;
  }
  // The negative limit is one higher, so that "-2147483648" parses.
  const std::int64_t limit = text.negative ? 2147483648LL : 2147483647LL;
  std::int64_t value = 0;
  for (const char c : text.digits) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
    // Checking after each digit keeps value far below the 64-bit range, however long the text is.
    if (value > limit) {
      return std::nullopt;
    }
  }
  return static_cast<int>(text.negative ? -value : value);
}

}  // namespace

std::optional<int> ParseDecimal(std::string_view text) {
  return ParseUnsignedDecimal(SplitSign(text));
}

std::optional<int> ParseInteger(std::string_view text) {
  const Signed split = SplitSign(text);
  if (!split.digits.empty() && split.digits.front() == '$') {
    return ParseHex({split.negative, split.digits.substr(1)});
  }
  return ParseUnsignedDecimal(split);
}
