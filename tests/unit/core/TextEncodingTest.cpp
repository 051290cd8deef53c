/*
 * Checks the conversions between UTF-8 and UTF-16LE and the cutting of UTF-8 text to a number of
 * UTF-16 units. The inputs include broken sequences, which must turn into U+FFFD, the bytes EF BF
 * BD, rather than be dropped or passed through.
 */
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TruncateCase {
  const char* name;
  std::string text;
  // Counts UTF-16 units of the result, replacement characters included. With a limit of 3, "ab"
  // plus a surrogate pair would need 4 units, so the whole pair is dropped and "ab" remains.
  std::size_t maxUnits;
  std::string expected;
};

void PrintTo(const TruncateCase& c, std::ostream* out) {
  *out << c.name;
}

class TruncateToUtf16UnitsTest : public testing::TestWithParam<TruncateCase> {};

TEST_P(TruncateToUtf16UnitsTest, KeepsWholeCodePoints) {
  EXPECT_EQ(TruncateToUtf16Units(GetParam().text, GetParam().maxUnits), GetParam().expected);
}

// "𠀀" (U+20000) takes two UTF-16 units and four UTF-8 bytes; "星" one unit
// and three bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, TruncateToUtf16UnitsTest,
    testing::Values(TruncateCase{"AsciiFits", "abc", 3, "abc"},
                    TruncateCase{"AsciiCut", "abcdef", 4, "abcd"},
                    TruncateCase{"CountsUnitsNotBytes", "星樂遊戲", 3, "星樂遊"},
                    TruncateCase{"PairFitsExactly", "a\xF0\xA0\x80\x80", 3, "a\xF0\xA0\x80\x80"},
                    TruncateCase{"PairNeverSplit", "ab\xF0\xA0\x80\x80", 3, "ab"},
                    TruncateCase{"Zero", "abc", 0, ""},
                    TruncateCase{"InvalidByteBecomesReplacement",
                                 "a\xFF"
                                 "b",
                                 3,
                                 "a\xEF\xBF\xBD"
                                 "b"},
                    TruncateCase{"TruncatedSequence", "a\xE6\x98", 5, "a\xEF\xBF\xBD\xEF\xBF\xBD"},
                    TruncateCase{"OverlongSlash", "\xC0\xAF", 5, "\xEF\xBF\xBD\xEF\xBF\xBD"},
                    TruncateCase{"EncodedSurrogate", "\xED\xA0\x80", 1, "\xEF\xBF\xBD"}),
    [](const auto& info) { return info.param.name; });

TEST(Utf16Le, RoundTripsEveryPlane) {
  const std::string text = "A星\xF0\xA0\x80\x80z";
  const std::string bytes = Utf8ToUtf16Le(text);
  // The explicit length 10 is needed because the literal contains zero bytes. U+20000 less 0x10000
  // leaves 0x10000, whose upper ten bits give D840 and lower ten DC00, stored low byte first as 40
  // D8 00 DC.
  EXPECT_EQ(bytes, std::string("A\0\x1f\x66\x40\xD8\x00\xDCz\0", 10));
  EXPECT_EQ(Utf16LeToUtf8(bytes), text);
}

TEST(Utf16Le, BrokenInputBecomesReplacementCharacters) {
  const std::string replacement = "\xEF\xBF\xBD";
  // A low surrogate with no high one before it. The literal is split because "\xDC" followed
  // directly by "A" would be read as one longer hex escape.
  EXPECT_EQ(Utf16LeToUtf8(std::string("\x00\xDC"
                                      "A\0",
                                      4)),
            replacement + "A");
  // A high surrogate followed by an ordinary unit: the "A" must survive and not be swallowed as
  // the second half of a pair.
  EXPECT_EQ(Utf16LeToUtf8(std::string("\x00\xD8"
                                      "A\0",
                                      4)),
            replacement + "A");
  // An odd byte at the end is half a unit and also becomes one replacement character.
  EXPECT_EQ(Utf16LeToUtf8(std::string("A\0B", 3)), "A" + replacement);
}

}  // namespace
