/*
 * Converts between UTF-8 and little-endian UTF-16 and cuts UTF-8 text to a number of UTF-16 units.
 * The work goes through single code points: DecodeUtf8 or the surrogate logic reads one,
 * AppendUtf8 or AppendUtf16Unit writes it. Malformed input does not stop a conversion; it turns
 * into U+FFFD and reading goes on behind it.
 */
#include "core/TextEncoding.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Decodes one code point at pos and advances pos; an invalid sequence yields
// U+FFFD and advances by one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  // The caller guarantees pos < text.size(); each path below advances pos, so loops over the text
  // end.
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codePoint = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codePoint = lead & 0x07;
    minimum = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  // Only one byte is skipped when a sequence is cut short or broken, so a valid character right
  // after the bad lead byte is still decoded.
  if (pos + length > text.size()) {
    ++pos;
    return kReplacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(byte)) {
      ++pos;
      return kReplacement;
    }
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  // The minimum refuses overlong forms: C0 AF would yield 0x2F, which belongs in one byte.
  if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) {
    ++pos;
    return kReplacement;
  }
  pos += length;
  return codePoint;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

void AppendUtf16Unit(std::string& out, char32_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>((unit >> 8) & 0xFF);
}

std::size_t Utf16Units(char32_t codePoint) {
  return codePoint >= 0x10000 ? 2 : 1;
}

}  // namespace

std::string Utf16LeToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const auto unitAt = [&](std::size_t index) -> char32_t {
    return static_cast<unsigned char>(bytes[index]) |
           (static_cast<char32_t>(static_cast<unsigned char>(bytes[index + 1])) << 8);
  };
  std::size_t pos = 0;
  while (pos + 1 < bytes.size()) {
    const char32_t unit = unitAt(pos);
    pos += 2;
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (low) {
      AppendUtf8(out, kReplacement);
      continue;
    }
    if (!high) {
      AppendUtf8(out, unit);
      continue;
    }
    const bool lowFollows =
        pos + 1 < bytes.size() && unitAt(pos) >= 0xDC00 && unitAt(pos) <= 0xDFFF;
    // pos already stands on the next unit, which is not consumed here and is judged by itself in
    // the next round.
    if (!lowFollows) {
      AppendUtf8(out, kReplacement);
      continue;
    }
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(pos) - 0xDC00));
    pos += 2;
  }
  if (pos < bytes.size()) {
    AppendUtf8(out, kReplacement);
  }
  return out;
}

std::string Utf8ToUtf16Le(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t codePoint = DecodeUtf8(text, pos);
    if (codePoint < 0x10000) {
      AppendUtf16Unit(out, codePoint);
      continue;
    }
    const char32_t offset = codePoint - 0x10000;
    AppendUtf16Unit(out, 0xD800 + (offset >> 10));
    AppendUtf16Unit(out, 0xDC00 + (offset & 0x3FF));
  }
  return out;
}

std::string TruncateToUtf16Units(std::string_view text, std::size_t maxUnits) {
  std::string out;
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t codePoint = DecodeUtf8(text, pos);
    units += Utf16Units(codePoint);
    // The count includes the current code point, so one that does not fit is left out whole: with
    // maxUnits 2, "a" followed by U+1F600 would reach 3 and only "a" remains.
    if (units > maxUnits) {
      break;
    }
    // A genuine U+FFFD in the text takes three bytes and is copied; only an advance of one byte
    // marks invalid input.
    if (codePoint == kReplacement && pos - start == 1) {
      AppendUtf8(out, kReplacement);
    } else {
      out.append(text.substr(start, pos - start));
    }
  }
  return out;
}
