#pragma once

#include <optional>
#include <string_view>

// A 32-bit integer written as an optional sign and decimal digits. Nothing
// else is accepted: no blanks, no prefix, no trailing characters.
std::optional<int> ParseDecimal(std::string_view text);

// Like ParseDecimal, and also "$" followed by 1 to 8 hexadecimal digits
// (after the optional sign); hexadecimal text is taken as the 32-bit pattern,
// so "$FFFFFFFF" is -1.
std::optional<int> ParseInteger(std::string_view text);
