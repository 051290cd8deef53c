/*
 * Checks how uPublicConfig reads version texts: whether the program's build, 1000 here, falls in a
 * list of numbers and ranges, and which number a dotted version gives. Most rows pin down odd
 * input, where the result follows from reading bad text as 0.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "core/uPublicConfig.h"

namespace {

struct RangeCase {
  std::string list;
  bool expected;
};

void PrintTo(const RangeCase& c, std::ostream* out) {
  *out << "\"" << c.list << "\"";
}

class UpgradeRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(UpgradeRangeTest, TestsBuild1000) {
  EXPECT_EQ(IsVersionInUpgradeRange(GetParam().list), GetParam().expected)
      << "\"" << GetParam().list << "\"";
}

// An empty list admits every build, but an empty entry inside a list ends it: "1000,,5" matches
// before the gap, "5,,1000" and ",1000" do not. Ranges include both ends. A missing or unreadable
// end acts as 0, so "-1000" and "x-2000" contain 1000, while "1000-" runs from 1000 to 0 and
// contains nothing.
INSTANTIATE_TEST_SUITE_P(
    Lists, UpgradeRangeTest,
    testing::Values(RangeCase{"", true}, RangeCase{"1000", true}, RangeCase{"990-1010", true},
                    RangeCase{"-1000", true}, RangeCase{"1000-1000", true},
                    RangeCase{"900-999,1001", false}, RangeCase{",1000", false},
                    RangeCase{"1000,,5", true}, RangeCase{"5,,1000", false},
                    RangeCase{"1000-", false}, RangeCase{"999", false}, RangeCase{"1,2,1000", true},
                    RangeCase{"1000,", true}, RangeCase{"abc,1000", true}, RangeCase{"0", false},
                    RangeCase{"x-2000", true}, RangeCase{"1001-999", false},
                    RangeCase{"990-1010-5", false}, RangeCase{" 1000", false}));

struct VersionCase {
  std::string text;
  int expected;
};

void PrintTo(const VersionCase& c, std::ostream* out) {
  *out << "\"" << c.text << "\"";
}

class VersionNumberTest : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionNumberTest, DeletesDotsAndReadsDecimal) {
  EXPECT_EQ(VersionNumber(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, VersionNumberTest,
                         testing::Values(VersionCase{"1.0.0.5", 1005}, VersionCase{"0.0.0.0", 0},
                                         VersionCase{"1.0.0.0", 1000}, VersionCase{"1.1", 11},
                                         VersionCase{"", 0}, VersionCase{"...", 0},
                                         VersionCase{"1.0a", 0}, VersionCase{"$10", 0},
                                         VersionCase{"99.99.99.99.99", 0}));

}  // namespace
