#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controls/uSQButton.h"
#include "platform/Browser.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "windows/UpdataThread.h"
#include "windows/uFormUpdateProgress.h"

// The private message that starts the login page's retry.
constexpr unsigned WM_LOGINRETRY = 1224;

// The colour key of the login window: what is painted in it is see-through
// and click-through, so the artwork of the back window shows and drags there.
constexpr TColor kLoginColorKey = 0x1A7085;

// The window over the artwork that the player works with: the platform's
// login and server-list page, a status text until that page is there, and
// the minimise, close and link buttons. It captures a server's play URL and
// opens the game window, brings the page back after a logout, retries a
// failed first load every 5000 ms (and the page whose web process ended) and
// starts the update checker.
class TFormLogin : public TForm, public IUpdateWindows {
 public:
  TFormLogin();
  ~TFormLogin() override;

  // Closes the login window, which ends the application.
  void CloseApp() override;
  void HideLauncher() override;
  void ShowLauncher() override;
  void ShowProgress(std::function<void()> cancel) override;
  void UpdateProgress(const TDownloadProgress& progress) override;
  void CloseProgress() override;

  bool NavigateError() const { return FNavigateError; }
  bool NavigateSuccess() const { return FNavigateSuccess; }
  // The update checker started at creation; empty once it has ended.
  std::weak_ptr<TUpdataThread> UpdateChecker() const { return UpdataThread; }

  TEmbeddedWB& browser;
  TLabel& lblNavigateInfos;
  TSQButton& imgMin;
  TSQButton& imgClose;
  TSQButton& imgHomePage;
  TSQButton& imgPay;
  TSQButton& imgBbs;
  TSQButton& imgService;

 private:
  void FormCreate(TComponent* Sender);
  void FormShow(TComponent* Sender);
  void FormClose(TComponent* Sender, TCloseAction& Action);
  void FormMouseDown(TComponent* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void browserBeforeNavigate2(TComponent* Sender, const std::string& URL, bool& Cancel);
  void browserNavigateComplete2(TComponent* Sender, const std::string& URL);
  void browserNavigateError(TComponent* Sender, const std::string& URL, std::int32_t StatusCode,
                            bool& Cancel);
  void browserProcessGone(TComponent* Sender, TWebProcessEnd Reason);
  void FormDragMsg(TMessage& Message);
  void WMLoginRetry(TMessage& Message);
  void WMLoginTimer(TMessage& Message);
  void WMSysCommand(TMessage& Message);
  void imgMinClick(TComponent* Sender);
  void imgCloseClick(TComponent* Sender);

  void StartGame();
  void FinishLogout();
  void ShowNetworkError();
  void LayoutControls();
  void ShowBrowser(bool visible);
  void CenterNavigateInfo();
  void SetUpButtons();

  bool FNavigateError = false;
  bool FNavigateSuccess = false;
  bool FFristActive = false;
  // The page follows the logout link: the launcher page comes once the
  // platform has answered it.
  bool FLogoutPending = false;
  std::weak_ptr<TUpdataThread> UpdataThread;
  // The windows that HideLauncher hid, each with its show count at that
  // moment: ShowLauncher shows again only those that nobody showed since.
  std::optional<unsigned> FHiddenForUpdate;
  std::optional<unsigned> FBackHiddenForUpdate;
  std::unique_ptr<TUpdateProgressWindow> FUpdateProgress;
};

// The one login window, created by the back window on its first show.
extern TFormLogin* FormLogin;
