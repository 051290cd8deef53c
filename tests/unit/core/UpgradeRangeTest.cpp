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

// A list of `units` characters (all ASCII, so as many UTF-16 units): filler
// items of 7 up to the comma before `last`, then `last`.
std::string ListEndingIn(std::size_t units, const std::string& last) {
  const std::size_t filler = units - last.size();
  std::string list = filler % 2 == 1 ? "77," : "";
  while (list.size() < filler) {
    list += "7,";
  }
  return list + last;
}

// The reader gives at most 2047 units: a list that long may have been cut in
// its last item, which then counts for nothing; a shorter one was read whole.
TEST(UpgradeRangeAtTheReadLimitTest, TheLastItemOfAListAsLongAsTheLimitIsIgnored) {
  const std::string longer = ListEndingIn(2043, "") + "10000-10010";
  const std::string cut = longer.substr(0, 2047);
  ASSERT_TRUE(cut.ends_with(",1000"));
  const RangeCase cases[] = {
      {cut, false},
      {ListEndingIn(2046, "1000"), true},
      {ListEndingIn(2047, "1000"), false},
      {"1000," + ListEndingIn(2042, "5"), true},
      {std::string(2043, '9') + "1000", false},
      {"," + ListEndingIn(2046, "1000").substr(1), false},
      {ListEndingIn(2047, "1000") + "5", false},
      // Non-ASCII filler counts in UTF-16 units, not bytes.
      {std::string("\xE4\xB8\x80,") + ListEndingIn(2045, "1000"), false},
      {std::string("\xE4\xB8\x80,") + ListEndingIn(2044, "1000"), true},
  };
  for (const RangeCase& c : cases) {
    EXPECT_EQ(IsVersionInUpgradeRange(c.list), c.expected)
        << c.list.size() << " bytes ending in " << c.list.substr(c.list.size() - 12);
  }
}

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
