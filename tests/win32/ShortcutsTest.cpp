#include <gtest/gtest.h>

#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <shlobj.h>

#include <string>

#include "platform/Shortcuts.h"
#include "platform/win32/Win32Handles.h"
#include "tests/unit/core/TestHome.h"
#include "tests/win32/Utf8Path.h"

// Shortcut targets read through the real ShellLink object.

namespace {

class ShortcutsTest : public testing::Test {
 protected:
  // A .lnk file made by the shell itself.
  std::filesystem::path MakeLink(const std::string& name, const std::filesystem::path& target) {
    std::filesystem::path link = home_.Root() / PathFromUtf8(name);
    TComPtr<IShellLinkW> shellLink;
    TComPtr<IPersistFile> file;
    EXPECT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_IShellLinkW, shellLink.PutVoid())) &&
                SUCCEEDED(shellLink->SetPath(target.wstring().c_str())) &&
                SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, file.PutVoid())) &&
                SUCCEEDED(file->Save(link.wstring().c_str(), TRUE)));
    return link;
  }

  std::filesystem::path MakeFile(const std::string& name) const {
    std::filesystem::path path = home_.Root() / PathFromUtf8(name);
    WriteFile(path, "MZ");
    return path;
  }

  const TComScope com_;
  TestHome home_;
};

TEST_F(ShortcutsTest, ALinkGivesTheProgramItStarts) {
  const std::filesystem::path program = MakeFile("星樂 wgqb.exe");
  const std::filesystem::path link = MakeLink("星樂霧港奇兵錄.lnk", program);
  EXPECT_EQ(PathFromUtf8(ShortcutProgram(Utf8(link))), program);
}

TEST_F(ShortcutsTest, NoProgramComesFromWhatIsNoLinkToAnExistingFile) {
  const std::filesystem::path program = MakeFile("wgqb.exe");
  const std::filesystem::path toDeleted = MakeLink("deleted.lnk", program);
  std::filesystem::remove(program);
  const std::filesystem::path toFolder = MakeLink("folder.lnk", home_.Root());
  const std::filesystem::path notALink = MakeFile("text.lnk");
  for (const std::filesystem::path& link :
       {toDeleted, toFolder, notALink, home_.Root() / "missing.lnk"}) {
    EXPECT_EQ(ShortcutProgram(Utf8(link)), "") << Utf8(link);
  }
}

TEST_F(ShortcutsTest, TheFolderListsItsLinkFilesAlone) {
  const std::filesystem::path program = MakeFile("wgqb.exe");
  const std::filesystem::path link = MakeLink("星樂霧港奇兵錄.lnk", program);
  MakeFile("notes.txt");
  MakeFile("old.lnk2");
  std::filesystem::create_directory(home_.Root() / "folder.lnk");
  EXPECT_EQ(ShortcutFilesIn(Utf8(home_.Root())), std::vector<std::string>{Utf8(link)});
  EXPECT_TRUE(ShortcutFilesIn(Utf8(home_.Root() / "missing")).empty());
}

}  // namespace
