/*
 * Runs one table of texts through both ParseDecimal and ParseInteger, so each row shows whether
 * the two parsers agree. A nullopt in a row means that parser must refuse the whole text.
 */
#include "core/IntegerText.h"

#include <gtest/gtest.h>

#include <ostream>

#include <climits>

namespace {

struct IntegerCase {
  std::string text;
  std::optional<int> decimal;
  std::optional<int> integer;
};

// GoogleTest finds this overload through the argument's namespace and prints the text instead of
// the raw bytes of the struct.
void PrintTo(const IntegerCase& c, std::ostream* out) {
  *out << "\"" << c.text << "\"";
}

class IntegerTextTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerTextTest, Parses) {
  EXPECT_EQ(ParseDecimal(GetParam().text), GetParam().decimal) << GetParam().text;
  EXPECT_EQ(ParseInteger(GetParam().text), GetParam().integer) << GetParam().text;
}

// The columns differ where "$" marks hexadecimal, which ParseInteger accepts after an optional
// sign: "-$10" is -16. Hexadecimal may fill all 32 bits, so "$FFFFFFFF" wraps to -1 and
// "$100000000" is refused, while decimal 2147483648, one past INT_MAX, is already refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerTextTest,
    testing::Values(
        IntegerCase{"0", 0, 0}, IntegerCase{"1000", 1000, 1000}, IntegerCase{"-17", -17, -17},
        IntegerCase{"+5", 5, 5}, IntegerCase{"", std::nullopt, std::nullopt},
        IntegerCase{"-", std::nullopt, std::nullopt},
        IntegerCase{"12a", std::nullopt, std::nullopt},
        IntegerCase{" 1", std::nullopt, std::nullopt}, IntegerCase{"2147483647", INT_MAX, INT_MAX},
        IntegerCase{"-2147483648", INT_MIN, INT_MIN},
        IntegerCase{"2147483648", std::nullopt, std::nullopt},
        IntegerCase{"99999999999999999999", std::nullopt, std::nullopt},
        IntegerCase{"$2", std::nullopt, 2}, IntegerCase{"$1aF", std::nullopt, 0x1AF},
        IntegerCase{"-$10", std::nullopt, -16}, IntegerCase{"$FFFFFFFF", std::nullopt, -1},
        IntegerCase{"$100000000", std::nullopt, std::nullopt},
        IntegerCase{"$", std::nullopt, std::nullopt}, IntegerCase{"$G", std::nullopt, std::nullopt},
        IntegerCase{"0x10", std::nullopt, std::nullopt}));

}  // namespace
