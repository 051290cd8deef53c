/*
 * Shows the platform's login page and turns its navigations into launcher actions: a play address
 * starts the game, a logout ends on the launcher page. FNavigateSuccess and FNavigateError steer
 * the loading: until a load succeeds the browser sits outside the window and the status label
 * shows, and a failure goes through a posted message and a timer back to a new Navigate. The
 * update thread started in FormCreate calls back to hide, restore or close the windows and to show
 * its progress. Dragging and the minimise button act on the back window.
 */
#include "windows/uFormLogin.h"

#include "assets/DesignData.h"
#include "core/ApplicationTitle.h"
#include "core/CommandLine.h"
#include "core/uPublicConfig.h"
#include "core/uPublicUnit.h"
#include "platform/Debug.h"
#include "platform/Fpu.h"
#include "platform/TrayIcon.h"
#include "windows/LauncherIcon.h"
#include "windows/LauncherPictures.h"
#include "windows/LoginAddresses.h"
#include "windows/LoginLayout.h"
#include "windows/uFormBack.h"

TFormLogin* FormLogin = nullptr;

namespace {

constexpr const char* kLoadingText = "正在為您加載資源，請稍後...";
constexpr const char* kNetworkErrorText = "您的網絡出現異常，請檢查，謝謝！";
constexpr const char* kLoginIconTip = "單擊左鍵或右鍵";
constexpr TColor kNavigateInfoBackground = 528421;
constexpr unsigned kRetryDelayMs = 5000;
constexpr unsigned kDelayedHideMs = 10;

bool StartedWithAutoRunSwitch() {
  return ParamCount() >= 1 && ParamStr(1) == "/autorun";
}

void Place(TControl& control, const TRect& rect) {
  control.SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
}

// Hides a window that is shown; returns its show count then, or nothing when
// it was not shown.
std::optional<unsigned> HideIfShown(TForm& form) {
  if (!form.Visible()) {
    return std::nullopt;
  }
  form.Hide();
  return form.ShowCount();
}

// Shows the form only if nobody has shown it since HideIfShown: with 3 recorded and a count of 4
// now, it stays hidden even if it was hidden again meanwhile. The record is used up either way, so
// a second call does nothing.
void ShowIfStillHidden(TForm& form, std::optional<unsigned>& hiddenAt) {
  if (hiddenAt && !form.Visible() && form.ShowCount() == *hiddenAt) {
    form.Show();
  }
  hiddenAt.reset();
}

}  // namespace

TFormLogin::TFormLogin()
    : browser(Own<TEmbeddedWB>()),
      lblNavigateInfos(Own<TLabel>()),
      imgMin(Own<TSQButton>()),
      imgClose(Own<TSQButton>()),
      imgHomePage(Own<TSQButton>()),
      imgPay(Own<TSQButton>()),
      imgBbs(Own<TSQButton>()),
      imgService(Own<TSQButton>()) {
  FormLogin = this;
  SetCaption("FormLogin");
  SetBorderStyle(TFormBorderStyle::None);
  SetPosition(TPosition::DesktopCenter);

  browser.SetParent(this);
  browser.SetSettings(LoginBrowserSettings());
  // The browser's handlers are set before the Navigate below, so that no event of the first load
  // is missed.
  browser.OnBeforeNavigate2 = [this](TComponent* s, const std::string& url, bool& cancel) {
    browserBeforeNavigate2(s, url, cancel);
  };
  browser.OnNavigateComplete2 = [this](TComponent* s, const std::string& url) {
    browserNavigateComplete2(s, url);
  };
  browser.OnNavigateError = [this](TComponent* s, const std::string& url, std::int32_t status,
                                   bool& cancel) { browserNavigateError(s, url, status, cancel); };
  browser.OnProcessGone = [this](TComponent* s, TWebProcessEnd reason) {
    browserProcessGone(s, reason);
  };
  // The page's web process starts with its first navigation and takes the longest to show: it
  // goes first, before the window's other controls and the update check with its HTTP library.
  browser.Navigate(GameLoginUrl);

  lblNavigateInfos.SetParent(this);
  lblNavigateInfos.Font().SetName("微软雅黑");
  lblNavigateInfos.Font().SetHeight(-21);
  lblNavigateInfos.Font().SetColor(clYellow);
  lblNavigateInfos.SetColor(kNavigateInfoBackground);
  lblNavigateInfos.SetCaption(kLoadingText);

  SetUpButtons();

  OnCreate = [this](TComponent* s) { FormCreate(s); };
  OnShow = [this](TComponent* s) { FormShow(s); };
  OnClose = [this](TComponent* s, TCloseAction& action) { FormClose(s, action); };
  OnMouseDown = [this](TComponent* s, TMouseButton b, TShiftState sh, int x, int y) {
    FormMouseDown(s, b, sh, x, y);
  };
  SetMessageHandler(Msg::NcHitTest, [this](TMessage& m) { FormDragMsg(m); });
  SetMessageHandler(WM_LOGINRETRY, [this](TMessage& m) { WMLoginRetry(m); });
  SetMessageHandler(Msg::Timer, [this](TMessage& m) { WMLoginTimer(m); });
  SetMessageHandler(Msg::SysCommand, [this](TMessage& m) { WMSysCommand(m); });
}

TFormLogin::~TFormLogin() {
  if (FormLogin == this) {
    FormLogin = nullptr;
  }
}

// Buttons with an address open it in the browser; the function is called at the click, not here.
// Minimise and close have neither address nor hover picture and get their handlers after the loop.
void TFormLogin::SetUpButtons() {
  struct ButtonDesign {
    TSQButton& button;
    std::string_view normal;
    std::string_view over;
    std::string (*address)();
  };
  const ButtonDesign designs[] = {
      {imgMin, design::kLoginMin, {}, nullptr},
      {imgClose, design::kLoginClose, {}, nullptr},
      {imgHomePage, design::kLoginHome, design::kLoginHomeOver, HomePageUrl},
      {imgPay, design::kLoginPay, design::kLoginPayOver, PayPageUrl},
      {imgBbs, design::kLoginForum, design::kLoginForumOver, BbsPageUrl},
      {imgService, design::kLoginService, design::kLoginServiceOver, ServicePageUrl},
  };
  for (const ButtonDesign& d : designs) {
    d.button.SetParent(this);
    d.button.SetCursor(TCursor::HandPoint);
    d.button.SetPictureNormal(*DesignPicture(d.normal));
    if (!d.over.empty()) {
      d.button.SetPictureMouseOver(*DesignPicture(d.over));
    }
    if (d.address != nullptr) {
      // `address` is copied into the handler because `designs` is gone by the time of a click.
      d.button.OnClick = [this, address = d.address](TComponent*) {
        OpenUrlInBrowser(Handle(), address());
      };
    }
  }
  imgMin.OnClick = [this](TComponent* s) { imgMinClick(s); };
  imgClose.OnClick = [this](TComponent* s) { imgCloseClick(s); };
}

void TFormLogin::FormCreate(TComponent*) {
  if (TopMost) {
    SetFormStyle(TFormStyle::StayOnTop);
  }
  Application().SetTitle(kApplicationTitle);
  SetCaption(kApplicationTitle);
  // The form's background is painted in the key colour, so whatever no control covers is
  // see-through.
  SetTransparentColorValue(kLoginColorKey);
  SetTransparentColor(true);
  SetColor(kLoginColorKey);
  FNavigateError = false;
  FNavigateSuccess = false;
  FFristActive = true;
  // The thread keeps a reference to this form as its IUpdateWindows. `checker` does not own the
  // thread object, hence the lock before it is used.
  auto checker = TThread::Create<TUpdataThread>(static_cast<IUpdateWindows&>(*this));
  if (auto running = checker.lock()) {
    running->SetFreeOnTerminate(true);
  }
  UpdataThread = checker;
  SetWindowLong(WindowLong::Style,
                GetWindowLong(WindowLong::Style) | WindowStyle::SysMenu | WindowStyle::MinimizeBox);
  LayoutControls();
  SetFpuControlWord(kWindowsFpuControlWord);
}

void TFormLogin::LayoutControls() {
  SetBounds(Left(), Top(), login_layout::kWidth, login_layout::kHeight);
  ShowBrowser(false);
  CenterNavigateInfo();
  Place(imgMin, login_layout::MinRect);
  Place(imgClose, login_layout::CloseRect);
  Place(imgHomePage, login_layout::HomePageRect);
  Place(imgPay, login_layout::PayRect);
  Place(imgBbs, login_layout::BbsRect);
  Place(imgService, login_layout::ServiceRect);
}

// Moves the browser instead of hiding it, so the page loads at its final size of 522 x 288. Out of
// sight, its left and top are -925 and -511, and its right and bottom edges are -403 and -223.
void TFormLogin::ShowBrowser(bool visible) {
  Place(browser,
        visible ? login_layout::BrowserRect : login_layout::OutOfSight(login_layout::BrowserRect));
}

// Uses the label's present size, so it must run again after each caption change. A label of 322 x
// 28 lands at 503, 353: 403 + 100 and 223 + 130.
void TFormLogin::CenterNavigateInfo() {
  TPoint origin = login_layout::CenteredIn(login_layout::BrowserRect,
                                           {lblNavigateInfos.Width(), lblNavigateInfos.Height()});
  lblNavigateInfos.SetBounds(origin.X, origin.Y, lblNavigateInfos.Width(),
                             lblNavigateInfos.Height());
}

// A play address is never loaded here: it is kept in GamePlayUrl and its navigation cancelled. A
// logout goes ahead and is only marked; the completion or error event that follows finishes it.
void TFormLogin::browserBeforeNavigate2(TComponent*, const std::string& URL, bool& Cancel) {
  if (IsPlayUrl(URL)) {
    GamePlayUrl = URL;
    Cancel = true;
    browser.Refresh();
    StartGame();
    return;
  }
  // Navigating now would cancel the logout before it reaches the platform.
  if (URL == LogoutUrl()) {
    FLogoutPending = true;
  }
}

// The flag is cleared before navigating, so that the launcher page's own events do not start
// another round.
void TFormLogin::FinishLogout() {
  FLogoutPending = false;
  browser.Navigate(LauncherPageUrl());
}

void TFormLogin::browserNavigateComplete2(TComponent*, const std::string& URL) {
  // The platform usually forwards the logout to the launcher page itself.
  if (FLogoutPending && URL != LauncherPageUrl()) {
    FinishLogout();
  }
  FLogoutPending = false;
  // After an error, completions are ignored until the retry timer clears the flag; otherwise a
  // failed load could bring the browser into view.
  if (FNavigateError) {
    return;
  }
  FNavigateSuccess = true;
  ShowBrowser(true);
  // Acts as a left click on the back window's tray icon, which brings a launcher that started
  // hidden back once its page is there.
  if (FormBack != nullptr && FormBack->IsBarIcon() && AutoRun == 1 && StartedWithAutoRunSwitch()) {
    Application().PostMessage(FormBack->Handle(), WM_BARICON, 0, Msg::LButtonDown);
  }
}

void TFormLogin::browserNavigateError(TComponent*, const std::string& URL, std::int32_t status,
                                      bool&) {
  if (FLogoutPending) {
    FinishLogout();
  }
  // A failed logout is finished above even when the login page has already shown; only the retry
  // is skipped here, so a later error does not replace a working page with the error text.
  if (FNavigateSuccess) {
    dbgln_if(DebugArea::Browser, "error ", status, " of ", UrlForLog(URL),
             " after the login page showed: ignored");
    return;
  }
  dbgln_if(DebugArea::Browser, "login page ", UrlForLog(URL), " failed with ", status,
           ": retried in ", kRetryDelayMs, " ms");
  ShowNetworkError();
}

void TFormLogin::ShowNetworkError() {
  FNavigateError = true;
  lblNavigateInfos.SetCaption(kNetworkErrorText);
  CenterNavigateInfo();
  // Posted rather than called, so that browser.Stop() runs after the browser's event handler has
  // returned.
  Application().PostMessage(Handle(), WM_LOGINRETRY, 0, 0);
}

// The page is gone with its process: the window goes back to a failed first
// load, so the player sees the error text until the retry brings the page.
void TFormLogin::browserProcessGone(TComponent*, TWebProcessEnd) {
  dbgln_if(DebugArea::Browser, "login page lost: retried in ", kRetryDelayMs, " ms");
  // While this flag is set, WMLoginRetry drops the retry. A logout left pending would send the
  // reloaded page on to the launcher page once more.
  FNavigateSuccess = false;
  FLogoutPending = false;
  ShowBrowser(false);
  ShowNetworkError();
}

void TFormLogin::WMLoginRetry(TMessage&) {
  if (FNavigateSuccess) {
    return;
  }
  browser.Stop();
  Application().SetTimer(Handle(), Handle(), kRetryDelayMs);
}

// WParam tells the two timers apart: the handle itself is the retry, the handle minus 1 the
// delayed hide of FormShow. Each is killed on its first tick, so it fires once per SetTimer.
void TFormLogin::WMLoginTimer(TMessage& Message) {
  if (Message.WParam == Handle()) {
    Application().KillTimer(Handle(), Handle());
    // Cleared before the new load, or its completion would be ignored and the browser would stay
    // out of sight.
    FNavigateError = false;
    browser.Navigate(GameLoginUrl);
  } else if (Message.WParam == Handle() - 1) {
    Application().KillTimer(Handle(), Handle() - 1);
    ShowWindow(ShowCmd::Hide);
  }
}

// The default answer is fetched first because HitTest returns it for points off the sizing edges.
// Cursor and window rectangle are both in screen coordinates: with the window at 100, 50 and 1024
// x 768 in size, a cursor at 1121, 815 is in the sizing corner.
void TFormLogin::FormDragMsg(TMessage& Message) {
  DefWindowProc(Message);
  TPoint cursor{LParamX(Message.LParam), LParamY(Message.LParam)};
  Message.Result = login_layout::HitTest(static_cast<int>(Message.Result), cursor, WindowRect());
}

// Drags the back window in place of this one, which follows it. The back window is first put at
// this window's corner, and the mouse capture is released because the system's move loop needs the
// mouse for itself.
void TFormLogin::FormMouseDown(TComponent*, TMouseButton, TShiftState, int, int) {
  if (FormBack == nullptr) {
    return;
  }
  TRect rect = WindowRect();
  FormBack->SetWindowPos(WindowPos::InsertAfter::Top, rect.Left, rect.Top, 0, 0, WindowPos::NoSize);
  ReleaseCapture();
  Application().SendMessage(FormBack->Handle(), Msg::SysCommand, SysCmd::MouseMove, 0);
}

// Minimises the back window, since that one owns the taskbar button.
void TFormLogin::imgMinClick(TComponent*) {
  if (FormBack != nullptr) {
    FormBack->SetWindowState(TWindowState::Minimized);
  }
}

void TFormLogin::imgCloseClick(TComponent*) {
  Close();
}

// Reached from the close button and, through CloseApp, from the update thread; either way the
// whole application ends with this window.
void TFormLogin::FormClose(TComponent*, TCloseAction& Action) {
  Action = TCloseAction::Free;
  Application().Terminate();
}

void TFormLogin::CloseApp() {
  Close();
}

void TFormLogin::HideLauncher() {
  FHiddenForUpdate = HideIfShown(*this);
  FBackHiddenForUpdate = FormBack != nullptr ? HideIfShown(*FormBack) : std::nullopt;
}

// A game running or the launcher in the tray had hidden these windows before,
// or has since: they stay as they are.
void TFormLogin::ShowLauncher() {
  ShowIfStillHidden(*this, FHiddenForUpdate);
  if (FormBack != nullptr) {
    ShowIfStillHidden(*FormBack, FBackHiddenForUpdate);
  }
}

void TFormLogin::ShowProgress(std::function<void()> cancel) {
  FUpdateProgress = std::make_unique<TUpdateProgressWindow>(std::move(cancel));
}

void TFormLogin::UpdateProgress(const TDownloadProgress& progress) {
  if (FUpdateProgress) {
    FUpdateProgress->SetProgress(progress);
  }
}

void TFormLogin::CloseProgress() {
  FUpdateProgress.reset();
}

// Any command but the hide one must go to the default handler, or the system's own move, minimise
// and close would stop working.
void TFormLogin::WMSysCommand(TMessage& Message) {
  if (Message.WParam != SysCmd::Hide) {
    DefWindowProc(Message);
    return;
  }
  // A tool window without the AppWindow style has no taskbar button, which leaves the notification
  // icon as the way to reach it.
  SetWindowLong(WindowLong::ExStyle,
                (GetWindowLong(WindowLong::ExStyle) | ExStyle::ToolWindow) & ~ExStyle::AppWindow);
  SetWindowState(TWindowState::Minimized);
  ShellNotifyIcon(NotifyIcon::Add, LauncherIconData(Handle(), kLoginIconTip));
  ShowWindow(ShowCmd::Hide);
}

// With AutoRun 2 and "/autorun" the launcher starts hidden. FFristActive is cleared only on this
// path, so a later show stays visible.
void TFormLogin::FormShow(TComponent*) {
  if (!FFristActive || AutoRun != 2 || !StartedWithAutoRunSwitch()) {
    return;
  }
  FFristActive = false;
  if (FormBack != nullptr) {
    Application().SendMessage(FormBack->Handle(), Msg::SysCommand, SysCmd::Hide, 0);
  }
  // This window is still being shown, and a hide issued now would be undone as the show completes;
  // the timer hides it shortly afterwards.
  Application().SetTimer(Handle(), Handle() - 1, kDelayedHideMs);
}
