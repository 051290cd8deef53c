#include "app/StartUp.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "assets/DesignData.h"
#include "core/AsciiCase.h"
#include "core/CommandLine.h"
#include "core/uPublicUnit.h"
#include "platform/Application.h"
#include "platform/Browser.h"
#include "platform/Debug.h"
#include "platform/Messages.h"
#include "platform/Utf8Path.h"
#include "uninstall/uUnInstall.h"
#include "windows/LauncherPictures.h"
#include "windows/ResourceMessages.h"
#include "windows/uFormBack.h"

namespace {

constexpr const char* kUninstallSwitch = "/uninst";

bool IsFile(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(PathFromUtf8(path), ignored);
}

// The folder that keeps the web session (cookies stay, so the player stays
// logged in). Without a data folder the session keeps nothing.
void InitializeLauncher() {
  if (const std::string dataFolder = DataDir(); !dataFolder.empty()) {
    TEmbeddedWB::SetDataFolder(dataFolder + "WebSession");
  }
}

}  // namespace

bool IsUninstallMode() {
  // The count is tested first, so argument 1 is read only when it exists. "/UNINST" matches,
  // "/uninstall" does not.
  return ParamCount() >= 1 && AsciiLower(ParamStr(1)) == kUninstallSwitch;
}

bool CheckResources() {
  if (IsFile(SkinImagePath())) {
    return true;
  }
  dbgln_if(DebugArea::App, "the artwork ", SkinImagePath(), " is missing");
  Application().MessageBox(kResourcesMissingText, kResourcesMissingCaption,
                           MsgBox::IconError | MsgBox::Ok);
  return false;
}

// An empty list passes, which is what RunProgram's default argument relies on.
bool CheckBackendFiles(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (!IsFile(file)) {
      Application().MessageBox(std::string(kResourcesMissingText) + "\n" + file,
                               kResourcesMissingCaption, MsgBox::IconError | MsgBox::Ok);
      return false;
    }
  }
  return true;
}

int RunProgram(const std::vector<std::string>& backendFiles) {
  TApplication& application = Application();
  application.Initialize();
  application.SetMainFormOnTaskBar(true);
  // Every window carries it, the uninstaller's message boxes too.
  application.Icon().SetGraphic(DesignPicture(design::kAppIcon256));
  // The checks short-circuit: if the artwork is missing the backend files are not looked at, so
  // the user sees one message box at most.
  if (IsUninstallMode()) {
    RunUninstall();
  } else if (CheckResources() && CheckBackendFiles(backendFiles)) {
    InitializeLauncher();
    application.CreateForm<TFormBack>();
  }
  application.Run();
  return 0;
}
