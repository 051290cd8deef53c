#include "core/uPublicUnit.h"

#include <filesystem>
#include <system_error>

#include "platform/Debug.h"
#include "platform/ExecutableFile.h"
#include "platform/Utf8Path.h"

namespace {

constexpr const char* kDataFolderParent = "星樂";
constexpr const char* kGameCode = "wgqb";
constexpr const char* kProgramGroup = "星樂遊戲中心";
constexpr const char* kLanderIni = "lander.ini";
constexpr const char* kUpgradeIni = "UpGrade.ini";
constexpr const char* kSkinImage = "Skin/loginback.png";
constexpr const char* kSkinImage2x = "Skin/loginback@2x.png";

// A folder that cannot be made shows up as a failure of the file operation
// that needs it; only the log tells why.
void CreateFolders(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(PathFromUtf8(path), error);
  if (error) {
    dbgln_if(DebugArea::Settings, "cannot make the folder ", path, ": ", error.message());
  }
}

}  // namespace

std::string IncludeTrailingPathDelimiter(std::string path) {
  if (path.empty() || path.back() != PathDelim) {
    path += PathDelim;
  }
  return path;
}

std::string GetSpecialFolderDir(int csidl) {
  return IncludeTrailingPathDelimiter(QueryShellFolder(csidl));
}

std::string DesktopDir() {
  return GetSpecialFolderDir(Csidl::DesktopDirectory);
}

std::string StartMenuDir(bool perUser) {
  return GetSpecialFolderDir(perUser ? Csidl::StartMenu : Csidl::CommonStartMenu);
}

std::string ProgramGroupDir(bool perUser) {
  const std::string programs = QueryShellFolder(perUser ? Csidl::Programs : Csidl::CommonPrograms);
  const std::string group = IncludeTrailingPathDelimiter(programs) + kProgramGroup;
  CreateFolders(group);
  return IncludeTrailingPathDelimiter(group);
}

std::string DataDir() {
  const std::string folder =
      GetSpecialFolderDir(Csidl::CommonAppData) + kDataFolderParent + PathDelim + kGameCode;
  CreateFolders(folder);
  return IncludeTrailingPathDelimiter(folder);
}

std::string IniFilePath(bool upgradeRecord) {
  return DataDir() + (upgradeRecord ? kUpgradeIni : kLanderIni);
}

std::string ExecutablePath() {
  return RunningExecutablePath();
}

std::string ExecutableDir() {
  const std::string path = ExecutablePath();
  // Keeps everything up to the last delimiter: "/opt/wgqb/run" becomes "/opt/wgqb/". For an empty
  // path rfind gives npos, npos + 1 wraps to 0, and the result is "/".
  return IncludeTrailingPathDelimiter(path.substr(0, path.rfind(PathDelim) + 1));
}

std::string SkinImagePath() {
  return ExecutableDir() + kSkinImage;
}

std::string SkinImage2xPath() {
  return ExecutableDir() + kSkinImage2x;
}

std::string AnimateExePath() {
  return DataDir() + ProgramFileName(std::string(kGameCode) + "Animate");
}

std::string IconTipsExePath() {
  return DataDir() + ProgramFileName(std::string(kGameCode) + "IconTips");
}
