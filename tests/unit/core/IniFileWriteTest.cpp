/*
 * Checks what TIniFile does to a file when it writes a value. The table gives the content before
 * and after, compares the whole file byte by byte and then reads the value back through a new
 * object, so a change outside the written line fails as well. Further tests cover names and values
 * that must be refused, leftover files and permissions, a missing folder, and several threads
 * writing to the same file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <ostream>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/IniFile.h"
#include "core/TextEncoding.h"
#include "tests/unit/core/TestHome.h"

namespace {

using namespace std::string_literals;

class IniWriteTest : public testing::Test {
 protected:
  std::filesystem::path FilePath() const { return home_.Root() / "test.ini"; }
  TIniFile Ini() const { return TIniFile(FilePath().string()); }

  TestHome home_;
};

// `after` is the complete expected file, including its byte order mark and line ends.
struct WriteCase {
  const char* name;
  std::optional<std::string> before;  // nullopt: no file
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
  *out << c.name;
}

class IniWriteCaseTest : public IniWriteTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(IniWriteCaseTest, ChangesOnlyTheValue) {
  // With no earlier content the file is not created at all, so WriteString has to make it.
  if (GetParam().before) {
    WriteFile(FilePath(), *GetParam().before);
  }
  ASSERT_TRUE(Ini().WriteString(GetParam().section, GetParam().key, GetParam().value));
  EXPECT_EQ(ReadFile(FilePath()), GetParam().after);
  // "?" is not a value in any row, so a match proves that the key was found again and not replaced
  // by the default.
  EXPECT_EQ(Ini().ReadString(GetParam().section, GetParam().key, "?"), GetParam().value);
}

const std::string kBom16 = "\xFF\xFE";

// A replaced line keeps the file's spelling of the key but loses the blanks around it: "  Key =
// old  " written as KEY becomes "Key=v". A new key goes after the last filled line of its section,
// before the blank line that separates it from the next. A new section is set off by a blank line
// unless the file was empty. Line ends and encoding follow the existing file.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniWriteCaseTest,
    testing::Values(
        WriteCase{"NewFile", std::nullopt, "Common", "A", "1", "[Common]\nA=1\n"},
        WriteCase{"EmptyFile", "", "Common", "A", "1", "[Common]\nA=1\n"},
        WriteCase{"ReplacesInPlace", "; keep\n[Common]\nA=old\nB=2\n", "Common", "A", "new",
                  "; keep\n[Common]\nA=new\nB=2\n"},
        WriteCase{"MatchesNamesWithoutCase", "[common]\n  Key = old  \n", "COMMON", "KEY", "v",
                  "[common]\nKey=v\n"},
        WriteCase{"ReplacesOnlyTheFirst", "[A]\nx=1\nx=2\n", "A", "x", "9", "[A]\nx=9\nx=2\n"},
        WriteCase{"AddsKeyAtEndOfItsSection", "[A]\nx=1\n\n[B]\ny=2\n", "a", "z", "3",
                  "[A]\nx=1\nz=3\n\n[B]\ny=2\n"},
        WriteCase{"AddsKeyAfterHeader", "[A]\n[B]\n", "A", "z", "3", "[A]\nz=3\n[B]\n"},
        WriteCase{"AddsSection", "[A]\nx=1\n", "Operate", "ManualAutoRun", "1",
                  "[A]\nx=1\n\n[Operate]\nManualAutoRun=1\n"},
        WriteCase{"NoFinalNewline", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
        WriteCase{"KeepsCrLf", "[A]\r\nx=1\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
        WriteCase{"KeepsCrOnly", "[A]\rx=1\r", "A", "x", "2", "[A]\rx=2\r"},
        WriteCase{"KeepsJunkLines", "[A]\n\x80\x81junk\0\nx=1\n"s, "A", "x", "2",
                  "[A]\n\x80\x81junk\0\nx=2\n"s},
        WriteCase{"KeepsUtf8Bom", "\xEF\xBB\xBF[A]\nx=1\n", "A", "x", "2",
                  "\xEF\xBB\xBF[A]\nx=2\n"},
        WriteCase{"KeepsUtf16Le", kBom16 + Utf8ToUtf16Le("; 註\r\n[A]\r\nx=1\r\n"), "A", "x",
                  "星樂", kBom16 + Utf8ToUtf16Le("; 註\r\n[A]\r\nx=星樂\r\n")},
        WriteCase{"EmptyValue", "[A]\nx=1\n", "A", "x", "", "[A]\nx=\n"}),
    [](const auto& info) { return info.param.name; });

TEST_F(IniWriteTest, RefusesWhatWouldAddLinesOrCannotBeReadBack) {
  struct Case {
    std::string section;
    std::string key;
    std::string value;
  };
  // Each row would come back changed or alter other lines. " A" and "k " would lose their blanks
  // on reading, "k=1" would split at the equals sign, ";k" would be a comment, and "1\n[B]" would
  // start a new section. A value with a NUL would be read back only up to it.
  const Case cases[] = {
      {"", "k", "v"},   {" A", "k", "v"},     {"A]B", "k", "v"},    {"A\nB", "k", "v"},
      {"A", "", "v"},   {"A", "k=1", "v"},    {"A", ";k", "v"},     {"A", "[k", "v"},
      {"A", "k ", "v"}, {"A", "k", "1\n[B]"}, {"A", "k", "1\rx=2"}, {"A", "k", "1\0x"s},
  };
  const std::string before = "[A]\nk=old\n";
  WriteFile(FilePath(), before);
  for (const Case& c : cases) {
    EXPECT_FALSE(Ini().WriteString(c.section, c.key, c.value)) << c.section << "/" << c.key;
  }
  // Comparing after all rows shows that a refused write leaves the old content in place.
  EXPECT_EQ(ReadFile(FilePath()), before);
}

TEST_F(IniWriteTest, WriteIntegerWritesDecimal) {
  ASSERT_TRUE(Ini().WriteInteger("A", "n", -12));
  EXPECT_EQ(ReadFile(FilePath()), "[A]\nn=-12\n");
}

TEST_F(IniWriteTest, LeavesNoTemporaryFileAndKeepsPermissions) {
  WriteFile(FilePath(), "[A]\nx=1\n");
  // Sets a narrow mode first, so a write that put a new file with default permissions in place of
  // the old one would be noticed.
  std::filesystem::permissions(
      FilePath(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_TRUE(Ini().WriteString("A", "x", "2"));
  // The second write adds a section, so both replacing a value and extending the file are covered.
  ASSERT_TRUE(Ini().WriteString("B", "y", "3"));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(home_.Root())) {
    names.push_back(entry.path().filename().string());
  }
  // Counts every name beginning with "test.ini", so a leftover file with a suffix would raise the
  // count above the one for the file itself.
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& n) { return n.starts_with("test.ini"); }),
            1);
  EXPECT_EQ(std::filesystem::status(FilePath()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(IniWriteTest, FailsWithoutItsFolder) {
  TIniFile ini((home_.Root() / "missing" / "test.ini").string());
  EXPECT_FALSE(ini.WriteString("A", "x", "1"));
  // The failed write must not create the missing folder either.
  EXPECT_FALSE(std::filesystem::exists(home_.Root() / "missing"));
}

TEST_F(IniWriteTest, ConcurrentWritersLoseNoUpdate) {
  constexpr int kThreads = 8;
  constexpr int kWrites = 25;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([this, t] {
      // Each thread has its own TIniFile on the same path, so the updates have to be kept apart
      // without relying on a shared object.
      TIniFile ini(FilePath().string());
      for (int w = 0; w < kWrites; ++w) {
        // Every write changes the whole file's content, so two overlapping writers could drop each
        // other's keys. The value is unique because w stays below 100: thread 3, write 7 stores
        // 307. The result is not checked here, as a lost write shows up below as -1.
        ini.WriteInteger("T" + std::to_string(t), "K" + std::to_string(w), t * 100 + w);
      }
    });
  }
  for (auto& writer : writers) {
    // All writers must have finished before the 200 keys are read back.
    writer.join();
  }
  for (int t = 0; t < kThreads; ++t) {
    for (int w = 0; w < kWrites; ++w) {
      EXPECT_EQ(Ini().ReadInteger("T" + std::to_string(t), "K" + std::to_string(w), -1),
                t * 100 + w);
    }
  }
}

}  // namespace
