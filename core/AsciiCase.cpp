/*
 * Comparisons fold both sides one byte at a time without consulting the locale, so non-ASCII text
 * must match byte for byte.
 */
#include "core/AsciiCase.h"

#include <algorithm>

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    c = AsciiLower(c);
  }
  return text;
}

bool EqualIgnoringAsciiCase(std::string_view left, std::string_view right) {
  // Sizes are compared first because std::equal reads as many bytes from right as left has.
  return left.size() == right.size() &&
         std::equal(left.begin(), left.end(), right.begin(),
                    [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && EqualIgnoringAsciiCase(text.substr(0, start.size()), start);
}
