// The game window's boss key and its notification-area icon.
#include "platform/TrayIcon.h"
#include "windows/LauncherIcon.h"
#include "windows/uFormBack.h"
#include "windows/uFormMain.h"

namespace {

constexpr const char* kGameIconTip = "單擊左鍵或右鍵";

}  // namespace

void TFormMain::WMSysCommand(TMessage& Message) {
  if (Message.WParam != SysCmd::Hide) {
    DefWindowProc(Message);
    return;
  }
  // The icon is added before the window disappears, since it is the way back to it.
  ShellNotifyIcon(NotifyIcon::Add, LauncherIconData(Handle(), kGameIconTip));
  ShowWindow(ShowCmd::Hide);
}

void TFormMain::imgBossKeyClick(TComponent*) {
  Application().SendMessage(Handle(), Msg::SysCommand, SysCmd::Hide, 0);
}

void TFormMain::WMBarIconClick(TMessage& Message) {
  if (Message.LParam == Msg::LButtonDown) {
    DisposBarIco();
    ShowWindow(ShowCmd::ShowNA);
  }
  if (Message.LParam == Msg::RButtonDown) {
    TPoint cursor = Application().CursorPos();
    // Windows closes a tray menu on a click elsewhere only if its window is in the foreground, so
    // this must precede Popup.
    SetForeground();
    pmtaskbar.Popup(cursor.X, cursor.Y);
  }
}

void TFormMain::DisposBarIco() {
  ShellNotifyIcon(NotifyIcon::Delete, LauncherIconData(Handle(), kGameIconTip));
}

void TFormMain::N1Click(TComponent*) {
  ShowWindow(ShowCmd::ShowNA);
  DisposBarIco();
}

void TFormMain::N2Click(TComponent*) {
  // Removing the icon uses the window's handle, so it comes before Close, which leads to the
  // window being freed.
  DisposBarIco();
  Close();
}
