/*
 * Checks the session start functions against the real registry of the current user. Entries are
 * set up or read back through direct registry calls, so a mistake shared by the writing and
 * reading functions cannot hide. Two keys matter: one holds the command line, the other the user's
 * on or off record for the same name. Names carry the process id, and the fixture's destructor
 * removes them from both keys.
 */
#include <gtest/gtest.h>

#include "platform/win32/WinApi.h"

#include <optional>
#include <string>

#include "platform/AutoStart.h"
#include "platform/win32/WideText.h"

// Session start entries in the user's Run key of the tests' Wine prefix.

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kApprovalKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// The name the launcher writes under, with the test's process id so that
// tests in parallel keep apart.
std::string EntryName(const std::string& base) {
  return base + " " + std::to_string(GetCurrentProcessId());
}

std::optional<std::wstring> RunValue(const std::string& name) {
  wchar_t data[1024] = {};
  DWORD size = sizeof data;
  // The size goes in and out in bytes. Any failure gives no value: a missing entry, a type other
  // than REG_SZ, or text too long for the buffer.
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, WideFromUtf8(name).c_str(), RRF_RT_REG_SZ, nullptr,
                   data, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(data);
}

void SetRunValue(const std::string& name, const std::wstring& data) {
  // The byte count includes the closing null: "old.exe" takes (7 + 1) * 2 = 16 bytes.
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, WideFromUtf8(name).c_str(), REG_SZ,
                            data.c_str(), static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

class AutoStartTest : public testing::Test {
 protected:
  ~AutoStartTest() override {
    for (const std::string& name : {title_, other_}) {
      for (const wchar_t* key : {kRunKey, kApprovalKey}) {
        // The result is ignored, since most tests leave some of these values unwritten.
        RegDeleteKeyValueW(HKEY_CURRENT_USER, key, WideFromUtf8(name).c_str());
      }
    }
  }

  const std::string title_ = EntryName("星樂霧港奇兵錄");
  const std::string other_ = EntryName("another program");
};

TEST_F(AutoStartTest, TheEntryRunsTheQuotedProgramWithItsSwitch) {
  WriteAutoStartEntry(title_, {"C:\\ProgramData\\星樂\\wgqb\\wgqb.exe", {"/autorun"}});
  EXPECT_EQ(RunValue(title_), L"\"C:\\ProgramData\\星樂\\wgqb\\wgqb.exe\" /autorun");
  EXPECT_TRUE(AutoStartEntryActive(title_));
}

// The data need not be a command the launcher would write: a value under the name is enough to
// count as active.
TEST_F(AutoStartTest, AnyValueOfTheNameCountsAndOnlyThatNameIsRemoved) {
  SetRunValue(title_, L"notepad.exe");
  SetRunValue(other_, L"other.exe");
  EXPECT_TRUE(AutoStartEntryActive(title_));
  DeleteAutoStartEntry(title_);
  EXPECT_FALSE(AutoStartEntryActive(title_));
  EXPECT_EQ(RunValue(title_), std::nullopt);
  EXPECT_EQ(RunValue(other_), L"other.exe");
}

TEST_F(AutoStartTest, WritingReplacesTheData) {
  SetRunValue(title_, L"old.exe");
  WriteAutoStartEntry(title_, {"C:\\new.exe", {}});
  // The path is quoted even without a space in it, and no blank trails when there are no switches.
  EXPECT_EQ(RunValue(title_), L"\"C:\\new.exe\"");
}

// The record the shell writes when the user turns an entry off or on again.
void SetApproval(const std::string& name, BYTE flag) {
  // Only the first byte is given; the other eleven are zero.
  const BYTE record[12] = {flag};
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kApprovalKey, WideFromUtf8(name).c_str(), REG_BINARY,
                            record, sizeof record),
            ERROR_SUCCESS);
}

// The Run value stays in place throughout; only the record decides. 0x02 leaves the entry active,
// 0x03 turns it off, and a new write must overcome the 0x03 left behind.
TEST_F(AutoStartTest, AnEntryTheUserTurnedOffCountsAsNoneUntilItIsWrittenAgain) {
  SetRunValue(title_, L"\"C:\\wgqb.exe\" /autorun");
  SetApproval(title_, 0x02);
  EXPECT_TRUE(AutoStartEntryActive(title_));
  SetApproval(title_, 0x03);
  EXPECT_FALSE(AutoStartEntryActive(title_));
  WriteAutoStartEntry(title_, {"C:\\wgqb.exe", {"/autorun"}});
  EXPECT_TRUE(AutoStartEntryActive(title_));
}

// In the registry an empty name means the key's default value, so a write that went through would
// land there.
TEST_F(AutoStartTest, AnEmptyNameHasNoEntryAndGetsNone) {
  WriteAutoStartEntry("", {"C:\\x.exe", {}});
  EXPECT_FALSE(AutoStartEntryActive(""));
  EXPECT_EQ(RunValue(""), std::nullopt);
}

}  // namespace
