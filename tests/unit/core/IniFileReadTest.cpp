#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <ostream>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/IniFile.h"
#include "tests/unit/core/IniReadCases.h"
#include "tests/unit/core/TestHome.h"

namespace {

using namespace std::string_literals;

class IniFileTest : public testing::Test {
 protected:
  std::filesystem::path FilePath() const { return home_.Root() / "test.ini"; }
  // Builds a new object on each call, so nothing held in an earlier object can hide a change made
  // to the file by Write.
  TIniFile Ini() const { return TIniFile(FilePath().string()); }
  void Write(const std::string& bytes) const { WriteFile(FilePath(), bytes); }

  TestHome home_;
};

class IniReadStringTest : public IniFileTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadStringTest, FollowsTheReadingRules) {
  Write(GetParam().file);
  EXPECT_EQ(Ini().ReadString(GetParam().section, GetParam().key, "default"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, IniReadStringTest, testing::ValuesIn(IniReadCases()),
                         [](const auto& info) { return info.param.name; });

// The limit counts UTF-16 units, not bytes or code points, and the usable length is one less than
// the buffer: a buffer of 260 keeps 259 digits.
TEST_F(IniFileTest, StringsAreCutToTheBufferInUtf16Units) {
  const std::string pair = "\xF0\xA0\x80\x80";  // one code point, two UTF-16 units
  struct Case {
    std::string value;
    std::size_t buffer;
    std::string expected;
  };
  // A surrogate pair is never split. After 2046 letters the pair would need units 2047 and 2048,
  // so it is dropped whole; after 2045 it just fits. The rows with 星 show that bytes are not
  // counted, since 2047 of them take 6141 bytes in UTF-8.
  const Case cases[] = {
      {std::string(2047, 'a'), IniBufferUnits, std::string(2047, 'a')},
      {std::string(3000, 'a'), IniBufferUnits, std::string(2047, 'a')},
      {std::string(2046, 'a') + pair, IniBufferUnits, std::string(2046, 'a')},
      {std::string(2045, 'a') + pair, IniBufferUnits, std::string(2045, 'a') + pair},
      {[] {
         std::string text;
         for (int i = 0; i < 2100; ++i) {
           text += "星";
         }
         return text;
       }(),
       IniBufferUnits,
       [] {
         std::string text;
         for (int i = 0; i < 2047; ++i) {
           text += "星";
         }
         return text;
       }()},
      {std::string(300, '7'), 260, std::string(259, '7')},
  };
  for (const Case& c : cases) {
    Write("[C]\nA=" + c.value + "\n");
    EXPECT_EQ(Ini().ReadString("C", "A", "", c.buffer), c.expected) << c.value.size();
  }
}

TEST_F(IniFileTest, DefaultIsCutToTheBufferToo) {
  // No file has been written here, so the text comes from the default alone and still has to obey
  // the limit.
  EXPECT_EQ(Ini().ReadString("C", "A", std::string(3000, 'd')), std::string(2047, 'd'));
}

TEST_F(IniFileTest, MegabyteLineNeitherHidesLaterKeysNorBreaksReading) {
  // The long value is 1048576 characters and is followed by 65536 carriage returns, each of which
  // ends an empty line. The last key has no line end at all, so finding it shows that the whole
  // file was scanned.
  Write("[C]\nA=" + std::string(1 << 20, 'x') + "\nB=2\n" + std::string(1 << 16, '\r') + "D=4");
  EXPECT_EQ(Ini().ReadString("C", "A", ""), std::string(2047, 'x'));
  EXPECT_EQ(Ini().ReadString("C", "B", ""), "2");
  EXPECT_EQ(Ini().ReadString("C", "D", ""), "4");
}

class IniReadIntegerTest : public IniFileTest, public testing::WithParamInterface<IntegerCase> {};

TEST_P(IniReadIntegerTest, ReadsWithTheIntegerRules) {
  // A row without a value writes just the section header, which sets a missing key apart from an
  // empty one.
  Write(GetParam().value ? "[C]\nN=" + *GetParam().value + "\n" : "[C]\n");
  EXPECT_EQ(Ini().ReadInteger("C", "N", GetParam().defaultValue), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, IniReadIntegerTest, testing::ValuesIn(IniIntegerCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(IniFileTest, BooleansAreNonzeroIntegers) {
  struct Case {
    std::optional<std::string> value;
    bool defaultValue;
    bool expected;
  };
  // "0" is paired with a default of true, so false can only come from the file. Words and missing
  // values are tried with both defaults to show that the default is passed through.
  const Case cases[] = {
      {"1", false, true},         {"2", false, true}, {"-1", false, true},
      {"0x10", false, true},      {"0", true, false}, {"word", false, false},
      {"word", true, true},       {"", true, true},   {std::nullopt, false, false},
      {std::nullopt, true, true},
  };
  for (const Case& c : cases) {
    // Without a value the file is empty, so the section is missing as well as the key.
    Write(c.value ? "[C]\nB=" + *c.value + "\n" : "");
    EXPECT_EQ(Ini().ReadBool("C", "B", c.defaultValue), c.expected)
        << c.value.value_or("(missing)") << " default " << c.defaultValue;
  }
}

// Places where the file cannot be read: every read gives the default and a
// write leaves what is there alone.
class IniUnreadableTest : public IniFileTest, public testing::WithParamInterface<const char*> {
 protected:
  void MakeUnreadable() const {
    const std::string kind = GetParam();
    if (kind == "folder") {
      // Creating a folder inside makes the path itself a folder, and one that is not empty.
      std::filesystem::create_directories(FilePath() / "inside");
    } else if (kind == "fifo") {
      // Opening a FIFO for reading normally waits for a writer, and there is none here, so a
      // reader that simply opened the path would hang the test.
      ASSERT_EQ(mkfifo(FilePath().c_str(), 0600), 0);
    } else if (kind == "oversized") {
      // The file starts with a valid A=1, so getting the default shows that a file of 17 MiB is
      // refused as a whole rather than read in part.
      Write("[C]\nA=1\n" + std::string(17 * 1024 * 1024, ';'));
    } else if (kind == "no-permission") {
      Write("[C]\nA=1\n");
      std::filesystem::permissions(FilePath(), std::filesystem::perms::none);
      // Opens the surrounding folder to all users, because the check may run under another user id
      // that must be able to look inside it. The refusal then comes from the file's own
      // permissions.
      std::filesystem::permissions(home_.Root(), std::filesystem::perms::all);
    }
  }

  // file_size is not dependable for folders and FIFOs, so these count as 0. For the file without
  // permissions it still works, since asking for the size needs no right to read the content.
  std::uintmax_t FileSize() const {
    return std::filesystem::is_regular_file(FilePath()) ? std::filesystem::file_size(FilePath())
                                                        : 0;
  }

  // Returns one bool instead of using expectations, because the child process can pass on only an
  // exit code. "d" and 5 both differ from the 1 stored in the file, so reading it by accident
  // would show.
  bool ReadsGiveDefaultsAndWriteIsRefused() const {
    TIniFile ini = Ini();
    return ini.ReadString("C", "A", "d") == "d" && ini.ReadInteger("C", "A", 5) == 5 &&
           !ini.WriteString("C", "A", "2");
  }
};

TEST_P(IniUnreadableTest, ReadsGiveDefaultsAndWritesChangeNothing) {
  MakeUnreadable();
  const auto sizeBefore = FileSize();
  // In the child the group is changed before the user, since a process that has given up root may
  // no longer change its group. Failing to switch counts as a failed test, so the check cannot
  // pass while still running as root.
  if (std::string(GetParam()) == "no-permission" && geteuid() == 0) {
    // Root reads every file: check as an ordinary user in a child process.
    EXPECT_EXIT(
        {
          const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
          std::exit(dropped && ReadsGiveDefaultsAndWriteIsRefused() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  } else {
    EXPECT_TRUE(ReadsGiveDefaultsAndWriteIsRefused());
  }
  // Compared in the parent, so it also covers a write attempted by the child.
  EXPECT_EQ(FileSize(), sizeBefore);
}

INSTANTIATE_TEST_SUITE_P(Places, IniUnreadableTest,
                         testing::Values("folder", "fifo", "oversized", "no-permission"),
                         [](const auto& info) {
                           std::string name = info.param;
                           // GoogleTest does not accept a hyphen in a test name, so
                           // "no-permission" becomes "nopermission".
                           std::erase(name, '-');
                           return name;
                         });

TEST_F(IniFileTest, MissingFileGivesDefaults) {
  EXPECT_EQ(Ini().ReadString("C", "A", "d"), "d");
  EXPECT_EQ(Ini().ReadInteger("C", "A", -4), -4);
  EXPECT_TRUE(Ini().ReadBool("C", "A", true));
  // Reading must not create the file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

}  // namespace
