#include <gtest/gtest.h>

#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <aclapi.h>

#include <filesystem>
#include <string>

#include "platform/FileBytes.h"
#include "platform/win32/Win32Handles.h"
#include "tests/unit/core/TestHome.h"
#include "tests/win32/Utf8Path.h"

// Configuration files read whole and replaced in one step on Wine's file system.

namespace {

class FileBytesTest : public testing::Test {
 protected:
  FileBytesTest() { std::filesystem::create_directory(folder_); }

  std::filesystem::path Path(const std::string& name) const { return folder_ / PathFromUtf8(name); }

  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_),
                                                  std::filesystem::directory_iterator()));
  }

  TestHome home_;
  const std::filesystem::path folder_ = home_.Root() / "settings";
};

TEST_F(FileBytesTest, ReadTellsAFileFromWhatIsMissingOrNoFile) {
  WriteFile(Path("星樂 lander.ini"), std::string("[Common]\r\n\0x", 12));
  std::filesystem::create_directory(Path("folder.ini"));
  std::filesystem::resize_file(Path("星樂 lander.ini"), 12);

  const FileContent read = ReadConfigFile(Utf8(Path("星樂 lander.ini")));
  EXPECT_EQ(read.outcome, ReadOutcome::Read);
  EXPECT_EQ(read.bytes, std::string("[Common]\r\n\0x", 12));
  EXPECT_EQ(ReadConfigFile(Utf8(Path("missing.ini"))).outcome, ReadOutcome::Missing);
  EXPECT_EQ(ReadConfigFile(Utf8(Path("no folder/x.ini"))).outcome, ReadOutcome::Missing);
  EXPECT_EQ(ReadConfigFile(Utf8(Path("folder.ini"))).outcome, ReadOutcome::Unreadable);

  std::filesystem::resize_file(Path("星樂 lander.ini"), MaxConfigFileBytes + 1);
  EXPECT_EQ(ReadConfigFile(Utf8(Path("星樂 lander.ini"))).outcome, ReadOutcome::Unreadable);
}

TEST_F(FileBytesTest, ReplacementTakesThePlaceOfTheOldFileAndLeavesNothingBeside) {
  const std::filesystem::path path = Path("星樂 UpGrade.ini");
  ASSERT_TRUE(ReplaceFileAtomically(Utf8(path), "new file"));
  EXPECT_EQ(ReadFile(path), "new file");
  ASSERT_TRUE(ReplaceFileAtomically(Utf8(path), "second\r\n"));
  EXPECT_EQ(ReadFile(path), "second\r\n");
  EXPECT_EQ(FilesInFolder(), 1u);

  EXPECT_FALSE(ReplaceFileAtomically(Utf8(Path("no folder/x.ini")), "x"));
  std::filesystem::create_directory(Path("folder.ini"));
  EXPECT_FALSE(ReplaceFileAtomically(Utf8(Path("folder.ini")), "x"));
  EXPECT_EQ(FilesInFolder(), 2u);
}

// The file's access list allows its owner and no one else (Wine also names
// the system account, which it gives every file).
TEST_F(FileBytesTest, AnOwnerOnlyFileAllowsTheUserAloneAndReplacesAnOldOne) {
  const std::filesystem::path path = Path("~wgqbuninstmyself.bat");
  WriteFile(path, "an older and longer file");
  ASSERT_EQ(WriteOwnerOnlyFile(Utf8(path), "del x\r\n"), std::nullopt);
  EXPECT_EQ(ReadFile(path), "del x\r\n");

  PACL acl = nullptr;
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(GetNamedSecurityInfoW(path.wstring().c_str(), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION | OWNER_SECURITY_INFORMATION, &owner,
                                  nullptr, &acl, nullptr, &descriptor),
            ERROR_SUCCESS);
  ASSERT_NE(acl, nullptr);
  bool ownerAllowed = false;
  for (DWORD index = 0; index < acl->AceCount; ++index) {
    void* entry = nullptr;
    ASSERT_TRUE(GetAce(acl, index, &entry));
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    ASSERT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    ownerAllowed = ownerAllowed || EqualSid(sid, owner);
    EXPECT_TRUE(EqualSid(sid, owner) || IsWellKnownSid(sid, WinLocalSystemSid)) << index;
  }
  EXPECT_TRUE(ownerAllowed);
  LocalFree(descriptor);
}

TEST_F(FileBytesTest, AnOwnerOnlyFileInAMissingFolderTellsWhy) {
  const std::optional<std::string> reason = WriteOwnerOnlyFile(Utf8(Path("none/x.bat")), "x");
  ASSERT_TRUE(reason.has_value());
  EXPECT_FALSE(reason->empty());
}

}  // namespace
