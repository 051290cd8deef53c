#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ExecutableFile.h"
#include "platform/ShellFolders.h"
#include "tests/win32/Utf8Path.h"

// The shell folders and the executable's path as Wine's shell and loader give them.

namespace {

TEST(ShellFoldersTest, EachFolderExistsAndEndsWithoutDelimiter) {
  for (const int csidl : {Csidl::CommonAppData, Csidl::DesktopDirectory, Csidl::Programs,
                          Csidl::CommonPrograms, Csidl::StartMenu, Csidl::CommonStartMenu}) {
    const std::string folder = QueryShellFolder(csidl);
    ASSERT_FALSE(folder.empty()) << csidl;
    EXPECT_NE(folder.back(), '\\') << folder;
    EXPECT_TRUE(std::filesystem::is_directory(PathFromUtf8(folder))) << folder;
  }
}

// 0x7f is no shell folder: its query fails.
TEST(ShellFoldersTest, AFailedQueryNamesNoFolder) {
  EXPECT_EQ(QueryShellFolder(0x7f), "");
}

TEST(ShellFoldersTest, TheExecutableIsThisTestProgram) {
  const std::filesystem::path path = PathFromUtf8(RunningExecutablePath());
  EXPECT_TRUE(path.is_absolute());
  EXPECT_EQ(path.filename(), "wgqb_win32_service_tests.exe");
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

}  // namespace
