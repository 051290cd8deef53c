#include "app/StartUp.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "core/CommandLine.h"
#include "core/uPublicUnit.h"
#include "platform/Application.h"
#include "platform/Messages.h"

namespace {

constexpr const char* kUninstallSwitch = "/uninst";
constexpr const char* kResourcesMissing = "您的资源缺失，请下载新的程序或联系tolu9客服，谢谢！";
constexpr const char* kErrorCaption = "错误";

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

}  // namespace

bool IsUninstallMode() {
  return ParamCount() >= 1 && AsciiLower(ParamStr(1)) == kUninstallSwitch;
}

bool CheckResources() {
  std::error_code ignored;
  if (std::filesystem::exists(SkinImagePath(), ignored)) {
    return true;
  }
  Application().MessageBox(kResourcesMissing, kErrorCaption, MsgBox::IconError | MsgBox::Ok);
  return false;
}

int RunProgram() {
  TApplication& application = Application();
  application.Initialize();
  application.SetMainFormOnTaskBar(true);
  if (!IsUninstallMode()) {
    CheckResources();
  }
  application.Run();
  return 0;
}
