#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 is the text form inside the program; these helpers convert at the
// edges where files are UTF-16 or where a rule counts UTF-16 units.

// Decodes UTF-16LE bytes (without BOM). Unpaired surrogates and an odd final
// byte become U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);

// Encodes UTF-8 text as UTF-16LE bytes (without BOM). Invalid UTF-8 bytes
// become U+FFFD.
std::string Utf8ToUtf16Le(std::string_view text);

// The longest prefix of text that fits in maxUnits UTF-16 units without
// splitting a surrogate pair. Invalid UTF-8 bytes become U+FFFD.
std::string TruncateToUtf16Units(std::string_view text, std::size_t maxUnits);
