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
constexpr const char* kSkinFolder = "Skin";
constexpr const char* kSkinImage = "loginback.png";
constexpr const char* kSkinImage2x = "loginback@2x.png";
constexpr const char* kInstallerStem = "Setup_tolu9rvk";

// A folder that cannot be made shows up as a failure of the file operation
// that needs it; only the log tells why.
void CreateFolders(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(PathFromUtf8(path), error);
  if (error) {
    dbgln_if(DebugArea::Settings, "cannot make the folder ", path, ": ", error.message());
  }
}

// name in folder; no folder names no file.
std::string In(const std::string& folder, const std::string& name) {
  return folder.empty() ? std::string() : folder + name;
}

// The folder below parent, created with any missing level; none without a
// parent.
std::string CreatedFolderBelow(const std::string& parent, const std::string& relative) {
  if (parent.empty()) {
    return {};
  }
  const std::string folder = parent + relative;
  CreateFolders(folder);
  return IncludeTrailingPathDelimiter(folder);
}

}  // namespace

std::string IncludeTrailingPathDelimiter(std::string path) {
  if (path.empty() || path.back() != PathDelim) {
    path += PathDelim;
  }
  return path;
}

std::string GetSpecialFolderDir(int csidl) {
  const std::string folder = QueryShellFolder(csidl);
  return folder.empty() ? folder : IncludeTrailingPathDelimiter(folder);
}

std::string DesktopDir() {
  return GetSpecialFolderDir(Csidl::DesktopDirectory);
}

std::string StartMenuDir(bool perUser) {
  return GetSpecialFolderDir(perUser ? Csidl::StartMenu : Csidl::CommonStartMenu);
}

std::string ProgramGroupDir(bool perUser) {
  return CreatedFolderBelow(GetSpecialFolderDir(perUser ? Csidl::Programs : Csidl::CommonPrograms),
                            kProgramGroup);
}

std::string DataDir() {
  return CreatedFolderBelow(GetSpecialFolderDir(Csidl::CommonAppData),
                            std::string(kDataFolderParent) + PathDelim + kGameCode);
}

std::string IniFilePath(bool upgradeRecord) {
  return In(DataDir(), upgradeRecord ? kUpgradeIni : kLanderIni);
}

std::string ExecutablePath() {
  return RunningExecutablePath();
}

std::string ExecutableDir() {
  const std::string path = ExecutablePath();
  const std::size_t delimiter = path.rfind(PathDelim);
  return delimiter == std::string::npos ? std::string() : path.substr(0, delimiter + 1);
}

std::string SkinImagePath() {
  return In(ExecutableDir(), std::string(kSkinFolder) + PathDelim + kSkinImage);
}

std::string SkinImage2xPath() {
  return In(ExecutableDir(), std::string(kSkinFolder) + PathDelim + kSkinImage2x);
}

std::string AnimateExeName() {
  return ExecutableFileName(std::string(kGameCode) + "Animate");
}

std::string IconTipsExeName() {
  return ExecutableFileName(std::string(kGameCode) + "IconTips");
}

std::string AnimateExePath() {
  return In(DataDir(), AnimateExeName());
}

std::string IconTipsExePath() {
  return In(DataDir(), IconTipsExeName());
}

std::string InstallerFileName() {
  return ExecutableFileName(kInstallerStem);
}
