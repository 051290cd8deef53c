/*
 * Compares only the scheme prefix; the rest goes unchecked.
 */
#include "windows/WebAddress.h"

#include "core/AsciiCase.h"

bool IsWebAddress(std::string_view url) {
  return StartsWithIgnoringAsciiCase(url, "http://") ||
         StartsWithIgnoringAsciiCase(url, "https://");
}
