#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/IniFile.h"
#include "tests/unit/core/IniReadCases.h"
#include "tests/unit/core/TestHome.h"
#include "tests/win32/Utf8Path.h"

// TIniFile over the system's private-profile functions, with the cases that
// our own reader passes on Linux. Where Windows reads a case otherwise, the
// difference is written down here with what Windows gives.

namespace {

using namespace std::string_literals;

const std::map<std::string, std::string> kWindowsReadsOtherwise = {
    // A file without a byte-order mark is text in the ANSI code page, so its
    // UTF-8 names are other names.
    {"NonAsciiNamesMatchExactly", "default"},
    // A line without "=" is a key without a value: it is the first "A" of the
    // section and gives the default.
    {"LineWithoutEqualsIgnored", "default"},
};

class PrivateProfileTest : public testing::Test {
 protected:
  std::filesystem::path FilePath() const { return home_.Root() / "test.ini"; }
  TIniFile Ini() const { return TIniFile(Utf8(FilePath())); }
  void Write(const std::string& bytes) const { WriteFile(FilePath(), bytes); }

  TestHome home_;
};

class PrivateProfileReadTest : public PrivateProfileTest,
                               public testing::WithParamInterface<ReadCase> {};

TEST_P(PrivateProfileReadTest, FollowsTheReadingRules) {
  const ReadCase& c = GetParam();
  const auto otherwise = kWindowsReadsOtherwise.find(c.name);
  Write(c.file);
  EXPECT_EQ(Ini().ReadString(c.section, c.key, "default"),
            otherwise == kWindowsReadsOtherwise.end() ? c.expected : otherwise->second);
}

INSTANTIATE_TEST_SUITE_P(Rules, PrivateProfileReadTest, testing::ValuesIn(IniReadCases()),
                         [](const auto& info) { return info.param.name; });

class PrivateProfileIntegerTest : public PrivateProfileTest,
                                  public testing::WithParamInterface<IntegerCase> {};

TEST_P(PrivateProfileIntegerTest, ReadsWithTheIntegerRules) {
  Write(GetParam().value ? "[C]\nN=" + *GetParam().value + "\n" : "[C]\n");
  EXPECT_EQ(Ini().ReadInteger("C", "N", GetParam().defaultValue), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, PrivateProfileIntegerTest, testing::ValuesIn(IniIntegerCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(PrivateProfileTest, ANewFileIsUtf16SoEveryCharacterSurvives) {
  ASSERT_TRUE(Ini().WriteString("History", "PopupList", "星樂|3"));
  EXPECT_EQ(ReadFile(FilePath()).substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(Ini().ReadString("history", "popuplist", ""), "星樂|3");
}

TEST_F(PrivateProfileTest, AWriteKeepsTheEncodingOfAFileWithAByteOrderMark) {
  for (const std::string& bom : {"\xFF\xFE"s, "\xEF\xBB\xBF"s}) {
    Write(bom == "\xFF\xFE" ? bom + "[\0C\0]\0\r\0\n\0"s : bom + "[C]\r\n");
    ASSERT_TRUE(Ini().WriteString("C", "霧港", "奇兵錄"));
    EXPECT_EQ(ReadFile(FilePath()).substr(0, bom.size()), bom);
    EXPECT_EQ(Ini().ReadString("C", "霧港", ""), "奇兵錄");
  }
}

TEST_F(PrivateProfileTest, AWriteKeepsTheRestOfTheFile) {
  Write("; settings\r\n[Common]\r\nTopMost=1\r\n[Operate]\r\nManualAutoRun=0\r\n");
  ASSERT_TRUE(Ini().WriteString("Operate", "ManualAutoRun", "1"));
  ASSERT_TRUE(Ini().WriteString("History", "PopupList", "7"));
  EXPECT_EQ(ReadFile(FilePath()),
            "; settings\r\n[Common]\r\nTopMost=1\r\n[Operate]\r\nManualAutoRun=1\r\n"
            "[History]\r\nPopupList=7\r\n");
}

// The tests run with the Traditional Chinese code page, Big5.
TEST_F(PrivateProfileTest, AnAnsiFileIsReadInTheAnsiCodePage) {
  Write("[\xAC\x50]\r\nA=\xAC\x50\xBC\xD6\r\n");
  EXPECT_EQ(Ini().ReadString("星", "A", ""), "星樂");
}

TEST_F(PrivateProfileTest, StringsAreCutToTheBuffer) {
  Write("[C]\r\nA=" + std::string(3000, 'a') + "\r\n");
  EXPECT_EQ(Ini().ReadString("C", "A", ""), std::string(2047, 'a'));
  EXPECT_EQ(Ini().ReadString("C", "A", "", 260), std::string(259, 'a'));
}

TEST_F(PrivateProfileTest, AMissingFileGivesTheDefaultsAndStaysMissing) {
  EXPECT_EQ(Ini().ReadString("C", "A", "d"), "d");
  EXPECT_EQ(Ini().ReadInteger("C", "A", -4), -4);
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

}  // namespace
