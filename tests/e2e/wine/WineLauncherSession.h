#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/app/LauncherProcess.h"
#include "tests/e2e/wine/WinePrefix.h"
#include "tests/support/DisplayStackScreen.h"

// wgqb.exe of the Windows build as a player runs it, under Wine on the display that DISPLAY
// names: a prefix of the session's own, the program with its artwork in a program folder there,
// lander.ini in the data folder, the running program and its X windows.
class WineLauncherSession {
 public:
  // The Windows build folder the tests were configured with.
  static std::filesystem::path WindowsBuild();
  // wgqb.exe in that build; throws std::runtime_error when it has not been built.
  static std::filesystem::path BuiltProgram();

  // folder: the test's own folder. programFolder: the Windows folder the program is copied
  // into (with Skin\); empty leaves the prefix without the program (an installer's test).
  explicit WineLauncherSession(const std::filesystem::path& folder,
                               const std::string& programFolder = kProgramFolder);
  ~WineLauncherSession();
  WineLauncherSession(const WineLauncherSession&) = delete;
  WineLauncherSession& operator=(const WineLauncherSession&) = delete;

  static constexpr char kProgramFolder[] = "C:\\Program Files\\wgqb";
  static constexpr char kDataFolder[] = "C:\\ProgramData\\星樂\\wgqb";

  WinePrefix& Prefix() { return prefix_; }
  // The program's Windows path, e.g. "C:\Program Files\wgqb\wgqb.exe".
  const std::string& Program() const { return program_; }
  // lander.ini's [Common] section: the site's origin for SiteBase, DownloadBase and the forum,
  // followed by extraLines ("Key=value\n"...).
  void Configure(const std::string& origin, const std::string& extraLines = {});
  std::filesystem::path DataFolder() const;

  // Starts `wine program arguments...`; environment entries ("NAME=value") are added to the
  // prefix's, in place of those of the same name. The program's output goes to "wgqb.log" in the
  // folder.
  void Start(const std::vector<std::string>& arguments = {},
             const std::vector<std::string>& environment = {});
  void StartProgram(const std::string& windowsProgram, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment = {});
  bool Running();
  // The program's exit code once it has ended within timeout.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  std::string Output() const;

  // The program's top-level X windows (WM_CLASS "wgqb.exe"), mapped or not.
  std::vector<wgqb::testsupport::XWindowId> Windows() const;
  // The top-level X windows of a Windows program of the session's ("explorer.exe").
  static std::vector<wgqb::testsupport::XWindowId> WindowsOf(const std::string& program);

 private:
  std::filesystem::path folder_;
  WinePrefix prefix_;
  std::string program_;
  std::unique_ptr<LauncherProcess> process_;
};
