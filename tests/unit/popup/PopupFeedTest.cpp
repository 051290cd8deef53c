/*
 * Checks how a popup feed in XML is turned into the one popup to show, or none. Each case gives a
 * feed body and a history of ids already shown, and ParsePopupFeed runs them against a fixed
 * present moment. The expected value is the first item that is due and not in the history. A
 * separate test covers the date format that the start and end bounds rely on.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "popup/PopupFeed.h"

namespace {

// A fixed moment makes the bounds exact: the cases place start and end times on it, one second
// before it and one hour after it.
const TLocalDateTime kNow{2024, 5, 17, 12, 30, 0};

// Puts the items where the parser looks for them, in a list below the document element. Nothing is
// escaped, so a case can pass in loose text or other elements.
std::string Feed(const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><popups><list>" + items + "</list></popups>";
}

std::string Item(const std::string& fields) {
  return "<item>" + fields + "</item>";
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters and digits. An empty expected value means that no popup is shown.
struct FeedCase {
  const char* name;
  std::string body;
  std::string history;
  std::optional<TPopupData> expected;
};

class PopupFeedTest : public testing::TestWithParam<FeedCase> {};

TEST_P(PopupFeedTest, SelectsTheFirstDueItemNotYetShown) {
  const FeedCase& c = GetParam();
  EXPECT_EQ(ParsePopupFeed(c.body, kNow, c.history), c.expected);
}

// Placed after an item that should be skipped, this one shows that the search went on. If the
// whole feed is rejected, even this item is not returned.
const std::string kValid = Item("<url>http://x/3</url><id>3</id><delay>5000</delay>");
// The item has no width or height, so both are 0.
const TPopupData kValidData{"http://x/3", 3, 5000, 0, 0};

// In the case with history "1,", item 1 was shown, item 2 starts at 13:30, an hour after kNow, and
// so item 3 is chosen. Both bounds are inclusive, and a date that cannot be read sets no bound.
// Missing or unreadable numbers become 0, except the delay, which becomes -1. History is matched
// by whole ids, so "12," does not hide id 2. Mixed content in a field that is read voids the whole
// feed, yet the same in the delay of an item already shown does no harm. The closing lambda names
// each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Rules, PopupFeedTest,
    testing::Values(
        FeedCase{"AllFields",
                 Feed(Item("<url>http://x/a</url><id>7</id><delay>0</delay><width>300</width>"
                           "<height>200</height>")),
                 "", TPopupData{"http://x/a", 7, 0, 300, 200}},
        FeedCase{"NoList", "<popups><other><item><id>1</id></item></other></popups>", "",
                 std::nullopt},
        FeedCase{"EmptyList", Feed(""), "", std::nullopt},
        FeedCase{"EmptyDocumentElement", "<popups/>", "", std::nullopt},
        FeedCase{"Malformed", "<popups><list><item><id>1</id></list>", "", std::nullopt},
        FeedCase{"NotXml", "HTTP error page", "", std::nullopt},
        FeedCase{"HistoryThenFutureStartThenThird",
                 Feed(Item("<url>http://x/1</url><id>1</id>") +
                      Item("<url>http://x/2</url><id>2</id>"
                           "<starttime>2024-05-17 13:30:00</starttime>") +
                      kValid),
                 "1,", kValidData},
        FeedCase{"StartEqualToNowIsDue",
                 Feed(Item("<url>u</url><id>4</id><starttime>2024-05-17 12:30:00</starttime>")), "",
                 TPopupData{"u", 4, -1, 0, 0}},
        FeedCase{"EndEqualToNowIsDue",
                 Feed(Item("<url>u</url><id>4</id><endtime>2024-05-17 12:30:00</endtime>")), "",
                 TPopupData{"u", 4, -1, 0, 0}},
        FeedCase{
            "EndOneSecondAgoIsOver",
            Feed(Item("<url>u</url><id>4</id><endtime>2024-05-17 12:29:59</endtime>") + kValid), "",
            kValidData},
        FeedCase{"DateAloneSetsNoBound",
                 Feed(Item("<url>u</url><id>4</id><starttime>2099-01-01</starttime>"
                           "<endtime>2000-01-01</endtime>")),
                 "", TPopupData{"u", 4, -1, 0, 0}},
        FeedCase{"UnreadableDatesSetNoBound",
                 Feed(Item("<url>u</url><id>4</id><starttime>2099-13-01 00:00:00</starttime>"
                           "<endtime>yesterday at noon</endtime>")),
                 "", TPopupData{"u", 4, -1, 0, 0}},
        FeedCase{"MissingFieldsTakeTheirDefaults", Feed(Item("<id>9</id>")), "",
                 TPopupData{"", 9, -1, 0, 0}},
        FeedCase{"UnreadableIntegersTakeTheirDefaults",
                 Feed(Item("<url>u</url><id>x</id><delay>5s</delay><width>$10</width>"
                           "<height>1e3</height>")),
                 "", TPopupData{"u", 0, -1, 0, 0}},
        FeedCase{"SignedIntegers",
                 Feed(Item("<url>u</url><id>-5</id><delay>+20</delay><width>-1</width>")), "",
                 TPopupData{"u", -5, 20, -1, 0}},
        FeedCase{"CdataAndBlanksAroundText",
                 Feed(Item("<url>\n  <![CDATA[http://x/?a=1&b=2]]>\n</url><id> 6 </id>")), "",
                 TPopupData{"http://x/?a=1&b=2", 6, -1, 0, 0}},
        FeedCase{"FirstFieldOfANameCounts",
                 Feed(Item("<url>first</url><url>second</url><id>2</id><id>3</id>")), "",
                 TPopupData{"first", 2, -1, 0, 0}},
        FeedCase{"ElementNamesOfItemsAreNotLookedAt", Feed("<a><url>u</url><id>8</id></a>"), "",
                 TPopupData{"u", 8, -1, 0, 0}},
        FeedCase{"NodesWithoutChildrenArePassedOver", Feed("loose text<empty/>" + kValid), "",
                 kValidData},
        FeedCase{"MixedContentSpoilsTheWholeFeed",
                 Feed(Item("<url>http://x/<b>1</b></url><id>1</id>") + kValid), "", std::nullopt},
        FeedCase{"SeveralNodesSpoilTheWholeFeed",
                 Feed(Item("<url>http://x/<![CDATA[1]]></url><id>1</id>") + kValid), "",
                 std::nullopt},
        FeedCase{"AFieldNotReadIsNotLookedAt",
                 Feed(Item("<url>u</url><id>1</id><delay><b/></delay>") + kValid), "1,",
                 kValidData},
        FeedCase{"HistoryMatchesWholeIdsOnly", Feed(Item("<url>u</url><id>2</id>")), "12,",
                 TPopupData{"u", 2, -1, 0, 0}},
        FeedCase{"EverythingShown", Feed(kValid), "1,3,", std::nullopt}),
    [](const testing::TestParamInfo<FeedCase>& info) { return std::string(info.param.name); });

TEST(FeedDateTime, ReadsTheFeedFormatOnly) {
  // 29 February is valid here because 2024 is a leap year.
  EXPECT_EQ(ParseFeedDateTime("2024-02-29 23:59:59"), (TLocalDateTime{2024, 2, 29, 23, 59, 59}));
  // Month, day and hour may have a single digit.
  EXPECT_EQ(ParseFeedDateTime("2024-2-9 3:04:05"), (TLocalDateTime{2024, 2, 9, 3, 4, 5}));
  // Each text breaks one rule: 29 February outside a leap year, hour 24, a T between date and
  // time, slashes, missing seconds, a trailing blank, and a year of five digits.
  for (const char* text :
       {"2023-02-29 00:00:00", "2024-01-01 24:00:00", "2024-01-01T10:00:00", "2024/01/01 10:00:00",
        "2024-01-01 10:00", "2024-01-01 10:00:00 ", "20245-01-01 10:00:00"}) {
    EXPECT_EQ(ParseFeedDateTime(text), std::nullopt) << text;
  }
}

}  // namespace
