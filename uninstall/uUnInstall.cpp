#include "uninstall/uUnInstall.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "core/ApplicationTitle.h"
#include "core/AsciiCase.h"
#include "core/uPublicUnit.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/FileBytes.h"
#include "platform/Installation.h"
#include "platform/ProcessStart.h"
#include "platform/Processes.h"
#include "platform/SelfDeleteScript.h"
#include "platform/Shortcuts.h"
#include "platform/Utf8Path.h"
#include "uninstall/ProgramRemoval.h"
#include "uninstall/UninstallRun.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kConfirmText = "您確定要卸載星樂霧港奇兵錄嗎？";
constexpr const char* kRunningText =
    "檢測到您正在運行 星樂霧港奇兵錄，您確定要強制退出並且卸載嗎？";
constexpr const char* kStillRunningText = "無法結束正在運行的 星樂霧港奇兵錄，請關閉它後再卸載。";
constexpr const char* kDoneText = "卸載成功!";
constexpr const char* kPromptCaption = "卸載提示";
constexpr const char* kDoneCaption = "提示";
constexpr const char* kScriptStem = "~wgqbuninstmyself";
constexpr unsigned kQuestionFlags = MsgBox::OkCancel | MsgBox::IconQuestion | MsgBox::DefButton2;
// Ended copies are gone within moments; one that survives this long will not go.
constexpr int kKillRounds = 30;
constexpr auto kKillPause = 100ms;

std::string FileName(const std::string& path) {
  return Utf8FromPath(PathFromUtf8(path).filename());
}

bool Ask(const char* text) {
  return Application().MessageBox(text, kPromptCaption, kQuestionFlags) == MsgBox::IdOk;
}

bool IsRunningElsewhere(const std::string& name) {
  TProcessEntry entry;
  return FindProcessByName(name, entry);
}

// Ends the other copies; false when one still runs after a few seconds.
bool EndOtherCopies(const std::string& name) {
  for (int round = 0; round < kKillRounds; ++round) {
    KillProcessByName(name);
    if (!IsRunningElsewhere(name)) {
      return true;
    }
    std::this_thread::sleep_for(kKillPause);
  }
  return false;
}

// The shortcuts directly in `folder` whose program has the launcher's file
// name (in any ASCII case) and still exists; none without a folder.
std::vector<std::string> LauncherShortcutsIn(const std::string& folder, const std::string& own) {
  std::vector<std::string> links;
  if (folder.empty()) {
    return links;
  }
  for (const std::string& link : ShortcutFilesIn(folder)) {
    const std::string target = ResolveShortcutTarget(link);
    std::error_code error;
    if (!target.empty() && fs::exists(PathFromUtf8(target), error) &&
        AsciiLower(FileName(target)) == own) {
      links.push_back(link);
    }
  }
  return links;
}

// A file that cannot be removed stays; the uninstall goes on.
void RemoveFile(const std::string& path) {
  std::error_code error;
  fs::remove(PathFromUtf8(path), error);
  if (error) {
    dbgln_if(DebugArea::Uninstall, "cannot remove ", path, ": ", error.message());
  }
}

void RemoveDesktopShortcuts(const std::string& own) {
  for (const std::string& link : LauncherShortcutsIn(DesktopDir(), own)) {
    UnpinFromTaskbar(link);
    RemoveFile(link);
  }
}

void RemoveProgramGroup(bool perUser) {
  const std::string group = ProgramGroupDir(perUser);
  if (group.empty()) {
    return;
  }
  const std::string sub = group + kApplicationTitle;
  std::error_code error;
  if (fs::is_directory(PathFromUtf8(sub), error)) {
    DeleteDirectoryTree(sub);
  }
  const std::string groupFolder = group.substr(0, group.size() - 1);
  if (IsDirectoryEmpty(groupFolder)) {
    DeleteDirectoryTree(groupFolder);
  }
}

void RemoveStartMenuEntries(const std::string& own) {
  for (const std::string& link : LauncherShortcutsIn(StartMenuDir(true), own)) {
    RemoveFile(link);
  }
  RemoveProgramGroup(true);
  RemoveProgramGroup(false);
}

// The session start entry, the machine-wide registration, which only a user
// with the right to change it removes, and the web view's settings for the
// program.
void RemoveRegistryEntries(const std::string& own) {
  RemoveAutoRun(kApplicationTitle);
  RemoveUninstallEntry(kApplicationTitle);
  RemoveBrowserSettings(own);
}

void DeleteLanderIni() {
  if (const std::string ini = IniFilePath(false); !ini.empty()) {
    RemoveFile(ini);
  }
}

void TellFileSystemFailure(const std::string& path, const std::string& reason) {
  Application().MessageBox(path + ": " + reason, kPromptCaption, MsgBox::Ok | MsgBox::IconError);
}

// False, after telling the user why, when the script cannot be written.
bool StartSelfDeleteScript(const TUninstallRun& run) {
  const std::string name = ScriptFileName(kScriptStem);
  const std::variant<TScriptFolder, std::string> folder = ScriptFolder();
  if (const auto* reason = std::get_if<std::string>(&folder)) {
    TellFileSystemFailure(name, *reason);
    return false;
  }
  const TScriptFolder& place = std::get<TScriptFolder>(folder);
  const std::string path = Utf8FromPath(PathFromUtf8(place.Path) / PathFromUtf8(name));
  const std::string text =
      SelfDeleteScriptText(run.ProcessId, run.Executable, PlanProgramRemoval(run.Executable),
                           place.MadeForIt ? place.Path : "");
  if (const std::optional<std::string> reason = WriteOwnerOnlyFile(path, text)) {
    TellFileSystemFailure(path, *reason);
    return false;
  }
  run.StartScript(path);
  return true;
}

}  // namespace

TUninstallRun TUninstallRun::RunningLauncher() {
  return {ExecutablePath(), CurrentProcessId(),
          [](const std::string& script) { StartDetachedScript(script); }};
}

void RunUninstall() {
  RunUninstall(TUninstallRun::RunningLauncher());
}

void RunUninstall(const TUninstallRun& run) {
  if (!Ask(kConfirmText)) {
    return;
  }
  const std::string own = FileName(run.Executable);
  if (IsRunningElsewhere(own)) {
    if (!Ask(kRunningText)) {
      return;
    }
    if (!EndOtherCopies(own)) {
      Application().MessageBox(kStillRunningText, kPromptCaption, MsgBox::Ok | MsgBox::IconWarning);
      return;
    }
  }
  KillProcessByName(AnimateExePath());
  KillProcessByName(IconTipsExePath());
  const std::string ownLower = AsciiLower(own);
  RemoveDesktopShortcuts(ownLower);
  RemoveStartMenuEntries(ownLower);
  RemoveDesktopIcons();
  RemoveRegistryEntries(own);
  DeleteLanderIni();
  if (!StartSelfDeleteScript(run)) {
    return;
  }
  Application().MessageBox(kDoneText, kDoneCaption, MsgBox::Ok | MsgBox::IconWarning);
}
