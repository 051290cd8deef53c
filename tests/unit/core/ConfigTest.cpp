/*
 * Checks how LoadLanderConfig fills the global settings from lander.ini and how
 * ReadLastUpgradeVersion reads UpGrade.ini. The tests write a file into the data folder of their
 * TestHome, load it and compare the results. The settings are globals that outlive a single test,
 * so every test that looks at them calls LoadLanderConfig first. Between them the cases cover
 * defaults, explicit values, addresses derived from the two base addresses, odd values and
 * overlong text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/uPublicConfig.h"
#include "tests/unit/core/TestHome.h"

namespace {

namespace fs = std::filesystem;

class ConfigTest : public testing::Test {
 protected:
  void WriteLanderIni(const std::string& text) const {
    WriteFile(home_.DataFolder() / "lander.ini", text);
  }
  void WriteUpgradeIni(const std::string& text) const {
    WriteFile(home_.DataFolder() / "UpGrade.ini", text);
  }

  TestHome home_;
};

TEST_F(ConfigTest, WithoutLanderIniEveryKeyHasItsDefault) {
  LoadLanderConfig();
  // Loading creates the data folder but does not write a lander.ini with the defaults.
  EXPECT_TRUE(fs::is_directory(home_.DataFolder()));
  EXPECT_FALSE(fs::exists(home_.DataFolder() / "lander.ini"));
  EXPECT_EQ(SiteBase, "https://www.tolu9.com");
  EXPECT_EQ(DownloadBase, "https://download.tolu9.com");
  EXPECT_EQ(ForumPageUrl, "https://forum.tolu9.com/forumdisplay.php?fid=96");
  EXPECT_EQ(LanderExeName, "wgqb");
  EXPECT_EQ(GameLoginUrl, "https://www.tolu9.com/wg/launcher/&version=1000");
  EXPECT_EQ(VersionCheck, "https://download.tolu9.com/tolu9/tolu9wgqb/oversea/app.ini");
  EXPECT_EQ(VersionDownLoad, "https://download.tolu9.com/tolu9/tolu9wgqb/oversea/Setup_XLWG.exe");
  EXPECT_EQ(GameCloseStyle, 0);
  EXPECT_EQ(Refer, "client");
  EXPECT_EQ(UID, "");
  EXPECT_FALSE(TopMost);
  EXPECT_EQ(AutoRun, 0);
  EXPECT_EQ(UpdatePublicKey, "");
  EXPECT_EQ(PopupFeedUrl, "");
}

TEST_F(ConfigTest, ReadsEveryKeyOfCommon) {
  // The same key stands first in another section with a wrong value, so a reader that ignored
  // sections would be caught.
  WriteLanderIni(
      "[Other]\nLanderExeName=wrong\n"
      "[Common]\n"
      "LanderExeName=mylauncher\n"
      "GameLoginUrl=http://127.0.0.1:8080/login?a=1\n"
      "VersionCheck=http://127.0.0.1:8080/app.ini\n"
      "VersionDownLoad=http://127.0.0.1:8080/setup\n"
      "GameCloseStyle=3\n"
      "Refer=web\n"
      "UID=u42\n"
      "TopMost=1\n"
      "AutoRun=2\n"
      "UpdatePublicKey=AAAA\n"
      "PopupFeedUrl=http://127.0.0.1:8080/popup.xml\n");
  LoadLanderConfig();
  EXPECT_EQ(LanderExeName, "mylauncher");
  // The version parameter is appended to a configured address too, not just to the default one.
  EXPECT_EQ(GameLoginUrl, "http://127.0.0.1:8080/login?a=1&version=1000");
  EXPECT_EQ(VersionCheck, "http://127.0.0.1:8080/app.ini");
  EXPECT_EQ(VersionDownLoad, "http://127.0.0.1:8080/setup");
  EXPECT_EQ(GameCloseStyle, 3);
  EXPECT_EQ(Refer, "web");
  EXPECT_EQ(UID, "u42");
  EXPECT_TRUE(TopMost);
  EXPECT_EQ(AutoRun, 2);
  EXPECT_EQ(UpdatePublicKey, "AAAA");
  EXPECT_EQ(PopupFeedUrl, "http://127.0.0.1:8080/popup.xml");
}

TEST_F(ConfigTest, OriginsDriveTheDefaultAddresses) {
  // SiteBase is given with a trailing slash and DownloadBase without. The slash is dropped on
  // loading, so the addresses built from it have a single slash before their path.
  WriteLanderIni(
      "[Common]\nSiteBase=http://127.0.0.1:8080/\nDownloadBase=http://127.0.0.1:9090\n"
      "ForumPageUrl=http://127.0.0.1:8080/forum\n");
  LoadLanderConfig();
  EXPECT_EQ(SiteBase, "http://127.0.0.1:8080");
  EXPECT_EQ(DownloadBase, "http://127.0.0.1:9090");
  EXPECT_EQ(ForumPageUrl, "http://127.0.0.1:8080/forum");
  EXPECT_EQ(GameLoginUrl, "http://127.0.0.1:8080/wg/launcher/&version=1000");
  EXPECT_EQ(VersionCheck, "http://127.0.0.1:9090/tolu9/tolu9wgqb/oversea/app.ini");
  EXPECT_EQ(VersionDownLoad, "http://127.0.0.1:9090/tolu9/tolu9wgqb/oversea/Setup_XLWG.exe");
}

// Runs one line at a time through a full load. An empty GameLoginUrl counts as a value, so only
// the version suffix remains instead of the default address. TopMost=yes is no number and falls
// back to false, while 0x10 is 16 and therefore true.
TEST_F(ConfigTest, SingleValues) {
  struct Case {
    const char* line;
    // A plain function pointer is enough because the lambdas capture nothing. It is called after
    // the load, so it sees the current value of the global.
    std::string (*read)();
    std::string expected;
  };
  const auto loginUrl = [] { return GameLoginUrl; };
  const auto topMost = [] { return std::string(TopMost ? "true" : "false"); };
  const auto autoRun = [] { return std::to_string(AutoRun); };
  const auto uid = [] { return UID; };
  const Case cases[] = {
      {"GameLoginUrl=", loginUrl, "&version=1000"},
      {"GameLoginUrl=http://h/p?version=7", loginUrl, "http://h/p?version=7&version=1000"},
      {"TopMost=2", topMost, "true"},
      {"TopMost=yes", topMost, "false"},
      {"TopMost=0x10", topMost, "true"},
      {"TopMost=0", topMost, "false"},
      {"AutoRun=$2", autoRun, "2"},
      {"AutoRun=0x1", autoRun, "1"},
      {"AutoRun=one", autoRun, "0"},
      {"UID=", uid, ""},
  };
  for (const Case& c : cases) {
    // Each round replaces the file and loads again, so a value left by the previous row must be
    // reset. AutoRun=one has to give 0 although the row before it set 1.
    WriteLanderIni(std::string("[Common]\n") + c.line + "\n");
    LoadLanderConfig();
    EXPECT_EQ(c.read(), c.expected) << c.line;
  }
}

TEST_F(ConfigTest, LongStringsAreCutTo2047Characters) {
  // The cut applies to the value as read, before the suffix is added. The 3000 characters become
  // 2047, and the 13 of the suffix then make 2060 in all.
  WriteLanderIni("[Common]\nUID=" + std::string(5000, 'u') +
                 "\nGameLoginUrl=" + std::string(3000, 'g') + "\n");
  LoadLanderConfig();
  EXPECT_EQ(UID, std::string(2047, 'u'));
  EXPECT_EQ(GameLoginUrl, std::string(2047, 'g') + "&version=1000");
}

TEST_F(ConfigTest, UnreadableLanderIniGivesDefaults) {
  // A folder under the file's name exists but cannot be read as a file, which must be treated like
  // a missing one.
  fs::create_directories(home_.DataFolder() / "lander.ini");
  LoadLanderConfig();
  EXPECT_EQ(LanderExeName, "wgqb");
  EXPECT_EQ(AutoRun, 0);
}

TEST_F(ConfigTest, LastUpgradeVersionIsReadAnewEachTime) {
  // The default stands in when the file is missing, and below also when the key is only in another
  // section. A key that is present without a value gives an empty string instead. The file is
  // rewritten between the calls, so a cached answer would fail.
  EXPECT_EQ(ReadLastUpgradeVersion(), "0.0.0.0");
  EXPECT_TRUE(fs::is_directory(home_.DataFolder()));
  WriteUpgradeIni("[Common]\nLastTimeUpGradeVersion=1.0.0.5\n");
  EXPECT_EQ(ReadLastUpgradeVersion(), "1.0.0.5");
  WriteUpgradeIni("[Common]\nLastTimeUpGradeVersion=\n");
  EXPECT_EQ(ReadLastUpgradeVersion(), "");
  WriteUpgradeIni("[Version]\nLastTimeUpGradeVersion=9\n");
  EXPECT_EQ(ReadLastUpgradeVersion(), "0.0.0.0");
}

}  // namespace
