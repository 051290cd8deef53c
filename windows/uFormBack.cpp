/*
 * Runs the launcher's main window and keeps the login window attached to it. The first show puts
 * the artwork on screen, then creates the login window and the announcement scheduler; later shows
 * restack the login window above it. A drag here reaches WMMove, which moves the login window
 * along. The hide command adds a notification icon and hides both windows, and Restore, reached
 * from the icon or its menu, undoes that. FIsBarIcon records whether the icon is there and is read
 * by the login window too.
 */
#include "windows/uFormBack.h"

#include <exception>
#include <string>

#include "core/ApplicationTitle.h"
#include "core/CommandLine.h"
#include "core/uPublicConfig.h"
#include "core/uPublicUnit.h"
#include "platform/TrayIcon.h"
#include "windows/LauncherIcon.h"
#include "windows/LayeredImage.h"
#include "windows/ResourceMessages.h"
#include "windows/uFormLogin.h"
#include "windows/uFormWebPopup.h"

TFormBack* FormBack = nullptr;

namespace {

constexpr const char* kBackIconTip = "左鍵雙擊彈出或右鍵";

}  // namespace

TFormBack::TFormBack()
    : pmtaskbar(Own<TPopupMenu>()),
      mniOpen(pmtaskbar.Add("打开", [this](TComponent* s) { mniOpenClick(s); })),
      mniExit(pmtaskbar.Add("退出", [this](TComponent* s) { mniExitClick(s); })) {
  FormBack = this;
  SetCaption("FormBack");
  SetBorderStyle(TFormBorderStyle::None);
  SetPosition(TPosition::ScreenCenter);
  OnCreate = [this](TComponent* s) { FormCreate(s); };
  OnShow = [this](TComponent* s) { FormShow(s); };
  OnClose = [this](TComponent* s, TCloseAction& action) { FormClose(s, action); };
  OnMouseDown = [this](TComponent* s, TMouseButton b, TShiftState sh, int x, int y) {
    FormMouseDown(s, b, sh, x, y);
  };
  SetMessageHandler(Msg::Move, [this](TMessage& m) { WMMove(m); });
  SetMessageHandler(Msg::SysCommand, [this](TMessage& m) { WMSysCommand(m); });
  SetMessageHandler(WM_BARICON, [this](TMessage& m) { WMBarIconClick(m); });
  SetMessageHandler(Msg::Timer, [this](TMessage& m) { WMOnTimer(m); });
}

TFormBack::~TFormBack() {
  // The application can also end through the login window.
  ReleasePopupManager();
  if (FormBack == this) {
    FormBack = nullptr;
  }
}

void TFormBack::FormCreate(TComponent*) {
  // The same 1024 x 768 as the login window's layout, so the two cover each other once their
  // top-left corners match.
  SetBounds(Left(), Top(), 1024, 768);
  IfFristActive = true;
  SetIcon(Application().Icon());
  Application().SetTitle(kApplicationTitle);
  SetCaption(kApplicationTitle);
  FIsBarIcon = false;
  SetWindowLong(WindowLong::Style,
                GetWindowLong(WindowLong::Style) | WindowStyle::MinimizeBox | WindowStyle::SysMenu);
  ShowLayeredImage(*this, SkinImagePath(), SkinImage2xPath(), 100);
}

void TFormBack::FormShow(TComponent*) {
  // A window manager keeps an owned window over its owner only when the owner
  // was on screen first: this window goes first, and a login window that is
  // already there goes again after it.
  ShowWindow(ShowCmd::ShowNormal);
  if (FormLogin == nullptr) {
    // The login window brings the web engine up and the announcements the
    // HTTP library, which take a while: the artwork reaches the screen first.
    WhenOnScreen([this] {
      CreateLoginWindow();
      CreatePopupManager();
    });
    return;
  }
  if (FormLogin->Visible()) {
    FormLogin->ShowWindow(ShowCmd::Hide);
    FormLogin->ShowWindow(ShowCmd::ShowNormal);
  }
  FormLogin->Show();
  CheckMinsizeAfterClose();
}

void TFormBack::CreatePopupManager() {
  // Nothing resets FPopupManager, so a window starts at most one scheduler, even after that one
  // has ended. An empty feed address starts none.
  if (FPopupManager || PopupFeedUrl.empty()) {
    return;
  }
  FPopupManager = TThread::Create<TPopupManager>(PopupFeedUrl, IniFilePath(false),
                                                 TPopupServices::Launcher(NewFormWebPopup));
}

void TFormBack::ReleasePopupManager() {
  if (!FPopupManager) {
    return;
  }
  // Only a weak reference is held: lock gives null once the scheduler is gone, so closing and the
  // destructor may both come here.
  if (const std::shared_ptr<TPopupManager> manager = FPopupManager->lock()) {
    manager->Terminate();
  }
}

void TFormBack::FormClose(TComponent*, TCloseAction&) {
  ReleasePopupManager();
}

void TFormBack::CreateLoginWindow() {
  // The login form's constructor sets FormLogin, so a repeated call creates no second window.
  if (FormLogin != nullptr) {
    return;
  }
  try {
    Application().NewForm<TFormLogin>();
  } catch (const std::exception& error) {
    // Without its web engine (a module that cannot be loaded) the launcher
    // can do nothing: the player is told why, and it ends.
    Application().MessageBox(std::string(kResourcesMissingText) + "\n" + error.what(),
                             kResourcesMissingCaption, MsgBox::IconError | MsgBox::Ok);
    Application().Terminate();
    return;
  }
  FormLogin->Show();
  CheckMinsizeAfterClose();
}

void TFormBack::FormMouseDown(TComponent*, TMouseButton, TShiftState, int, int) {
  PlaceLoginAtTopLeft();
  // The mouse capture is given up first so that the system's move loop can take over the drag;
  // WMSysCommand passes the move command to the default handling.
  ReleaseCapture();
  Perform(Msg::SysCommand, SysCmd::MouseMove, 0);
}

void TFormBack::PlaceLoginAtTopLeft() {
  if (FormLogin == nullptr) {
    return;
  }
  TRect rect = WindowRect();
  // NoSize makes the two zeros ignored: with this window at (100, 50) the login window moves to
  // (100, 50) and keeps its size.
  FormLogin->SetWindowPos(WindowPos::InsertAfter::Top, rect.Left, rect.Top, 0, 0,
                          WindowPos::NoSize);
}

void TFormBack::WMMove(TMessage&) {
  PlaceLoginAtTopLeft();
}

void TFormBack::WMSysCommand(TMessage& Message) {
  if (Message.WParam != SysCmd::Hide) {
    DefWindowProc(Message);
    return;
  }
  HideToTray();
}

void TFormBack::HideToTray() {
  SetWindowLong(WindowLong::ExStyle,
                (GetWindowLong(WindowLong::ExStyle) | ExStyle::ToolWindow) & ~ExStyle::AppWindow);
  SetWindowState(TWindowState::Minimized);
  // The icon is added before the windows are hidden, so that there is a way back.
  ChangeBarIcon(false);
  if (FormLogin != nullptr) {
    FormLogin->Hide();
  }
  ShowWindow(ShowCmd::Hide);
}

void TFormBack::ChangeBarIcon(bool remove) {
  TNotifyIconData data = LauncherIconData(Handle(), kBackIconTip);
  if (remove) {
    ShellNotifyIcon(NotifyIcon::Delete, data);
    FIsBarIcon = false;
    return;
  }
  ShellNotifyIcon(NotifyIcon::Add, data);
  FIsBarIcon = true;
}

void TFormBack::WMBarIconClick(TMessage& Message) {
  // The first press of a double click already restores. The login window posts this same message
  // to bring the launcher back.
  if (Message.LParam == Msg::LButtonDown) {
    Restore();
  } else if (Message.LParam == Msg::RButtonDown) {
    TPoint cursor = Application().CursorPos();
    pmtaskbar.Popup(cursor.X, cursor.Y);
  }
}

void TFormBack::Restore() {
  ChangeBarIcon(true);
  SetWindowLong(WindowLong::ExStyle,
                (GetWindowLong(WindowLong::ExStyle) | ExStyle::AppWindow) & ~ExStyle::ToolWindow);
  // A timer left from CheckMinsizeAfterClose would hide the window again right after this show.
  Application().KillTimer(Handle(), Handle());
  ShowWindow(ShowCmd::ShowNormal);
  if (FormLogin != nullptr) {
    FormLogin->ShowWindow(ShowCmd::ShowNormal);
  }
  SetForeground();
  SetActive();
}

void TFormBack::mniOpenClick(TComponent*) {
  Restore();
}

void TFormBack::mniExitClick(TComponent*) {
  Close();
}

void TFormBack::WMOnTimer(TMessage&) {
  ShowWindow(ShowCmd::Hide);
  Application().KillTimer(Handle(), Handle());
}

// With "/autorun" alone the launcher hides; with "/autorun /setuprun" it stays, and the flag stays
// set. The sent message runs HideToTray at once; the 10 ms timer then has WMOnTimer hide the
// window again, in case the show in progress still put it on screen.
void TFormBack::CheckMinsizeAfterClose() {
  if (!IfFristActive || ParamCount() < 1 || ParamStr(1) != "/autorun") {
    return;
  }
  if (ParamCount() >= 2 && ParamStr(2) == "/setuprun") {
    return;
  }
  IfFristActive = false;
  Application().SendMessage(Handle(), Msg::SysCommand, SysCmd::Hide, 0);
  Application().SetTimer(Handle(), Handle(), 10);
}
