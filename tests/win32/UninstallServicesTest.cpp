/*
 * Checks which folders count as protected and how an Uninstall entry is removed, on real
 * directories and real registry keys. The folder tests turn shell paths into UTF-8 and hand them
 * to IsProtectedFolder; the registry test builds keys with MakeKey, removes one by name and looks
 * again with KeyExists. The tests that write to the machine delete what they made at their end.
 */
#include <gtest/gtest.h>

#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <shlobj.h>

#include <filesystem>
#include <string>

#include "platform/Installation.h"
#include "platform/ProtectedFolders.h"
#include "platform/ShellFolders.h"
#include "platform/win32/Win32Handles.h"
#include "tests/unit/core/TestHome.h"
#include "tests/win32/Utf8Path.h"

// The folders a removal never takes whole and the machine's Uninstall entry,
// against Wine's shell folders and registry.

namespace {

std::string Shell(int csidl) {
  // Zero-filled, so a failed lookup yields an empty path after the expectation has reported the
  // folder's number.
  wchar_t path[MAX_PATH] = {};
  EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE)) << csidl;
  return Utf8(std::filesystem::path(path));
}

TEST(ProtectedFoldersTest, KnownFoldersTheirHoldersAndTheSystemAreProtected) {
  const std::string profile = Shell(CSIDL_PROFILE);
  for (const std::string& folder :
       {Shell(CSIDL_WINDOWS), Shell(CSIDL_SYSTEM) + "\\drivers", Shell(CSIDL_PROGRAM_FILES),
        Shell(CSIDL_COMMON_APPDATA), profile, profile.substr(0, profile.rfind('\\')),
        Shell(CSIDL_DESKTOPDIRECTORY), Shell(CSIDL_PERSONAL), Shell(CSIDL_PROGRAMS),
        Shell(CSIDL_COMMON_PROGRAMS), Shell(CSIDL_APPDATA), std::string("C:\\"), std::string("C:"),
        std::string("c:\\WINDOWS\\")}) {
    EXPECT_TRUE(IsProtectedFolder(folder)) << folder;
  }
}

TEST(ProtectedFoldersTest, AProgramsOwnFolderIsNot) {
  const std::filesystem::path installed =
      PathFromUtf8(Shell(CSIDL_PROGRAM_FILES)) / PathFromUtf8("星樂 test") / "wgqb";
  std::filesystem::create_directories(installed);
  EXPECT_FALSE(IsProtectedFolder(Utf8(installed)));
  // A folder that does not exist counts as protected, even below one that may be removed.
  EXPECT_TRUE(IsProtectedFolder(Utf8(installed / "missing")));
  std::filesystem::remove_all(installed.parent_path());
}

constexpr const wchar_t* kUninstall = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool KeyExists(const std::wstring& name) {
  HKEY key = nullptr;
  const bool exists = RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kUninstall + name).c_str(), 0, KEY_READ,
                                    &key) == ERROR_SUCCESS;
  const TRegistryKey owned(key);
  return exists;
}

void MakeKey(const std::wstring& name) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kUninstall + name).c_str(), 0, nullptr, 0,
                            KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const TRegistryKey owned(key);
  const wchar_t value[] = L"C:\\wgqb\\uninst.exe";
  // The size is in bytes and includes the terminating null, which REG_SZ data must carry.
  RegSetValueExW(key, L"UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                 sizeof value);
}

TEST(InstallationTest, TheUninstallEntryGoesWithEverythingBelowItAndNothingBeside) {
  // Creating the nested key also creates its parent, which is the entry to remove.
  MakeKey(L"星樂霧港奇兵錄\\below");
  // Shares the whole name as a prefix, so a removal that matched by prefix would fail here.
  MakeKey(L"星樂霧港奇兵錄 beside");
  RemoveUninstallEntry("星樂霧港奇兵錄");
  EXPECT_FALSE(KeyExists(L"星樂霧港奇兵錄"));
  EXPECT_TRUE(KeyExists(L"星樂霧港奇兵錄 beside"));
  RemoveUninstallEntry("星樂霧港奇兵錄");
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kUninstall + std::wstring(L"星樂霧港奇兵錄 beside")).c_str());
}

}  // namespace
