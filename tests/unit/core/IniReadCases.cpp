#include "tests/unit/core/IniReadCases.h"

namespace {

using namespace std::string_literals;

// The same text as a UTF-16LE file with BOM, spelled byte by byte so the
// test does not lean on the converter under test.
const std::string kUtf16File =
    "\xFF\xFE"
    "[\0C\0]\0\r\0\n\0A\0=\0\x1f\x66\x02\x6a\r\0\n\0"s;

}  // namespace

void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.name;
}

void PrintTo(const IntegerCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<ReadCase> IniReadCases() {
  return {{"Found", "[C]\nA=1\n", "C", "A", "1"},
          {"SectionIgnoresAsciiCase", "[common]\nA=1\n", "COMMON", "A", "1"},
          {"KeyIgnoresAsciiCase", "[C]\ngameloginurl=u\n", "C", "GameLoginUrl", "u"},
          {"NonAsciiNamesMatchExactly", "[星樂]\n鍵=v\n", "星樂", "鍵", "v"},
          {"OnlyAsciiCaseIsFolded", "[\xC3\x84]\nA=1\n", "\xC3\xA4", "A", "default"},
          {"BlanksTrimmed", "  [ C ]\t \n \t A \t=\t 1 2 \t\n", "C", "A", "1 2"},
          {"DoubleQuotesRemoved", "[C]\nA=\" x y \"\n", "C", "A", " x y "},
          {"SingleQuotesRemoved", "[C]\nA='x'\n", "C", "A", "x"},
          {"MismatchedQuotesKept", "[C]\nA=\"x'\n", "C", "A", "\"x'"},
          {"LoneQuoteKept", "[C]\nA=\"\n", "C", "A", "\""},
          {"EmptyQuotes", "[C]\nA=''\n", "C", "A", ""},
          {"EmptyValueIsNotDefault", "[C]\nA=\n", "C", "A", ""},
          {"BlankValueIsEmpty", "[C]\nA=   \n", "C", "A", ""},
          {"MissingKey", "[C]\nB=1\n", "C", "A", "default"},
          {"MissingSection", "[D]\nA=1\n", "C", "A", "default"},
          {"KeyOfAnotherSection", "[C]\n[D]\nA=1\n", "C", "A", "default"},
          {"KeyBeforeAnySection", "A=1\n[C]\n", "C", "A", "default"},
          {"FirstKeyWins", "[C]\nA=1\na=2\n", "C", "A", "1"},
          {"FirstSectionWins", "[C]\nA=1\n[c]\nA=2\n", "C", "A", "1"},
          {"CommentSkipped", "[C]\n;A=1\n  ; A=3\nA=2\n", "C", "A", "2"},
          {"TextAfterValueIsValue", "[C]\nA=1 ;x\n", "C", "A", "1 ;x"},
          {"FirstEqualsSplits", "[C]\nA=b=c\n", "C", "A", "b=c"},
          {"LineWithoutEqualsIgnored", "[C]\nA\nA=1\n", "C", "A", "1"},
          {"CrLf", "[C]\r\nA=1\r\nB=2\r\n", "C", "B", "2"},
          {"CrOnly", "[C]\rA=1\rB=2\r", "C", "B", "2"},
          {"NoFinalNewline", "[C]\nA=1", "C", "A", "1"},
          {"ValueEndsAtNul", "[C]\nA=ab\0cd\n"s, "C", "A", "ab"},
          {"NulLineSkipped", "[C]\nJ\0NK\nA=1\n"s, "C", "A", "1"},
          {"BinaryJunk", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\xFF\xD8\xFF\x00[\x01=\x02"s, "C", "A",
           "default"},
          {"EmptyFile", "", "C", "A", "default"},
          {"Utf8Bom", "\xEF\xBB\xBF[C]\nA=1\n", "C", "A", "1"},
          {"Utf16LeBom", kUtf16File, "C", "A", "星樂"}};
}

std::vector<IntegerCase> IniIntegerCases() {
  return {{"Decimal", "2", 7, 2},
          {"Negative", "-3", 7, -3},
          {"Trimmed", "  12  ", 7, 12},
          {"Quoted", "\"12\"", 7, 12},
          {"LowerHexPrefix", "0x1f", 7, 31},
          {"UpperHexPrefix", "0X1F", 7, 31},
          {"DollarHex", "$2", 7, 2},
          {"HexPrefixAlone", "0x", 7, 7},
          {"HexPrefixWithoutDigits", "0xG", 7, 7},
          {"LeadingZero", "010", 7, 10},
          {"Word", "yes", 7, 7},
          {"Fraction", "1.5", 7, 7},
          {"Empty", "", 7, 7},
          {"Missing", std::nullopt, 7, 7},
          {"Overflow", "2147483648", 7, 7}};
}
