/*
 * Pins down the popup history as a string in which a comma ends each id. A lookup must match a
 * whole id, an append drops ids from the front once the text grows too long, and the stored list
 * is read back from an ini file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "popup/PopupHistory.h"

namespace {

TEST(PopupHistory, MatchesWholeIds) {
  EXPECT_TRUE(IsPopupInHistory("12,", 12));
  EXPECT_FALSE(IsPopupInHistory("12,", 2));
  EXPECT_FALSE(IsPopupInHistory("12,", 1));
  EXPECT_TRUE(IsPopupInHistory("3,12,40,", 40));
  EXPECT_FALSE(IsPopupInHistory("", 0));
  EXPECT_TRUE(IsPopupInHistory("-4,", -4));
}

TEST(PopupHistory, AppendsEveryShowAndTrimsAtTheFront) {
  EXPECT_EQ(AppendToPopupHistory("", 7), "7,");
  EXPECT_EQ(AppendToPopupHistory("7,", 7), "7,7,");

  std::string list;
  for (int i = 0; i < 41; ++i) {
    list += "12345,";
  }
  // 251 characters: the first 100 go ("12345," 16 times and "1234"), then
  // what is left of the id they cut into, "5,".
  EXPECT_EQ(AppendToPopupHistory(list, 1234), list.substr(102) + "1234,");
  // 246 + 3 = 249 characters still fit, so nothing is trimmed.
  EXPECT_EQ(AppendToPopupHistory(list, 12), list + "12,");
  EXPECT_EQ(AppendToPopupHistory(list.substr(0, 240), 1234567890).size(), 251u - 102);
  // The 250 digits run into the new "1,", so the one comma is the last character; dropping the cut
  // id up to that comma leaves nothing.
  EXPECT_EQ(AppendToPopupHistory(std::string(250, '9'), 1), "");
}

TEST(PopupHistory, ReadsAtMost259Characters) {
  const auto file = std::filesystem::path(testing::TempDir()) / "popup-history.ini";
  std::ofstream(file) << "[History]\nPopupList=" << std::string(300, '1') << "\n";
  EXPECT_EQ(ReadPopupHistory(file.string()), std::string(259, '1'));
  std::filesystem::remove(file);
  EXPECT_EQ(ReadPopupHistory(file.string()), "");
}

}  // namespace
