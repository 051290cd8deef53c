#include "app/NoX11Display.h"

#include <cstdio>
#include <memory>

#include "assets/DesignData.h"
#include "platform/Messages.h"
#include "platform/gtk/GtkMessageBox.h"
#include "platform/gtk/GtkX11Start.h"
#include "windows/LauncherPictures.h"

namespace {

constexpr char kNoX11DisplayText[] =
    "無法連接 X 顯示伺服器，星樂霧港奇兵錄無法啟動。\n"
    "在 Wayland 桌面中請開啟 XWayland 後再試。";
// The caption of the launcher's other error boxes.
constexpr char kNoX11DisplayCaption[] = "错误";

}  // namespace

int ReportNoX11Display(const std::string& reason) {
  std::fprintf(stderr, "wgqb: %s\n", reason.c_str());
  if (StartGtkForMessagesOnly()) {
    const std::unique_ptr<TGraphic> icon = DesignPicture(design::kAppIcon256);
    RunGtkMessageBox({std::string(kNoX11DisplayText) + "\n" + reason, kNoX11DisplayCaption,
                      MsgBox::IconError | MsgBox::Ok, nullptr, icon ? icon->Pixels() : nullptr});
  }
  return 1;
}
