#include <gtest/gtest.h>

#include "platform/win32/WinApi.h"

#include <filesystem>
#include <string>

#include "core/uPublicConfig.h"
#include "core/uPublicUnit.h"
#include "platform/win32/WideText.h"
#include "tests/unit/core/TestHome.h"
#include "tests/win32/Utf8Path.h"

// The names the launcher gives its files on Windows: "\" between folders,
// ".exe" on programs. The shell folders are the test's own.

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring RunValue(const std::string& name) {
  wchar_t data[1024] = {};
  DWORD size = sizeof data;
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, WideFromUtf8(name).c_str(), RRF_RT_REG_SZ, nullptr,
                   data, &size) != ERROR_SUCCESS) {
    return L"(none)";
  }
  return data;
}

TEST(LauncherNamesTest, FoldersAndFilesUseTheBackslashAndProgramsTheirExe) {
  const TestHome home;
  const std::string data = Utf8(home.DataFolder()) + "\\";
  const std::string programFolder = Utf8(PathFromUtf8(ExecutablePath()).parent_path()) + "\\";

  EXPECT_EQ(DataDir(), data);
  EXPECT_TRUE(std::filesystem::is_directory(home.DataFolder()));
  EXPECT_EQ(IniFilePath(false), data + "lander.ini");
  EXPECT_EQ(AnimateExePath(), data + "wgqbAnimate.exe");
  EXPECT_EQ(IconTipsExePath(), data + "wgqbIconTips.exe");
  EXPECT_EQ(ProgramGroupDir(true), Utf8(home.DataHome()) + "\\applications\\星樂遊戲中心\\");
  EXPECT_EQ(ExecutableDir(), programFolder);
  EXPECT_EQ(SkinImagePath(), programFolder + "Skin\\loginback.png");
  EXPECT_EQ(SkinImage2xPath(), programFolder + "Skin\\loginback@2x.png");
  EXPECT_EQ(InstallerFileName(), "Setup_tolu9rvk.exe");
}

TEST(LauncherNamesTest, TheRunValueStartsTheLauncherExeInTheDataFolder) {
  const TestHome home;
  WriteFile(home.DataFolder() / "lander.ini", "[Common]\nLanderExeName=mylauncher\n");
  LoadLanderConfig();
  const std::string name = "星樂霧港奇兵錄 " + std::to_string(GetCurrentProcessId());

  AddAutoRun(name);

  EXPECT_EQ(RunValue(name), L"\"" + WideFromUtf8(DataDir()) + L"mylauncher.exe\" /autorun");
  RemoveAutoRun(name);
  EXPECT_EQ(RunValue(name), L"(none)");
}

}  // namespace
