/*
 * Recognises http and https addresses by their first characters alone; what follows the slashes is
 * not examined.
 */
#include "platform/WebAddress.h"

#include <algorithm>

namespace {

// lowerStart must be in lower case, since only text is folded.
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view lowerStart) {
  return text.size() >= lowerStart.size() &&
         std::equal(lowerStart.begin(), lowerStart.end(), text.begin(), [](char start, char c) {
           return start == (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
         });
}

}  // namespace

bool IsWebAddress(std::string_view url) {
  return StartsWithIgnoringAsciiCase(url, "http://") ||
         StartsWithIgnoringAsciiCase(url, "https://");
}
