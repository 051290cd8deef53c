// The settings menu of the game window's title bar.
#include "core/IniFile.h"
#include "core/uPublicUnit.h"
#include "windows/ClearCacheThread.h"
#include "windows/GameWindowLayout.h"
#include "windows/uFormMain.h"

namespace {

constexpr const char* kCacheClearedText = "緩存清除完畢！";

}  // namespace

void TFormMain::imgSettingClick(TComponent*) {
  // The corner is in the title panel's coordinates. imgTitleLeft fills that panel, so it can
  // convert the point to the screen position that Popup takes.
  TPoint corner{imgSetting.Left(), imgSetting.Top() + game_layout::kSettingMenuDrop};
  TPoint screen = imgTitleLeft.ClientToScreen(corner);
  popmenuSetting.Popup(screen.X, screen.Y);
}

void TFormMain::popmenuSettingPopup(TComponent*) {
  // Read afresh at each opening, because the menu keeps no state of its own.
  mniStartup.Checked = IsAutoRunSet();
}

void TFormMain::mitemFreshClick(TComponent*) {
  if (NewFrame != nullptr) {
    NewFrame->embeddedwb.Refresh();
  }
}

void TFormMain::mitemClearCacheClick(TComponent*) {
  TThread::Create<TClearCacheThread>();
  Application().MessageBox(kCacheClearedText, Application().Title(), MsgBox::Ok);
}

void TFormMain::mniStartupClick(TComponent*) {
  if (IsAutoRunSet()) {
    RemoveAutoRun(Application().Title());
  } else {
    AddAutoRun(Application().Title());
  }
  // Written after adding as well as after removing, so "1" records that the item was used, not
  // whether auto-run is on.
  TIniFile(IniFilePath(false)).WriteString("Operate", "ManualAutoRun", "1");
}
