#pragma once

#include <string>

#include "controls/uSQButton.h"
#include "core/uPublicConfig.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/PopupMenu.h"
#include "windows/uFrameWeb.h"

// Posted by the game window to itself when the page asks for a reload.
constexpr unsigned WM_RELOADGAME = Msg::User + 1;
// Posted by the game window to itself when its page's web process has ended
// too often to load the page again.
constexpr unsigned WM_GAMEPAGESTOPPED = Msg::User + 2;

// The game window: the game page over the desktop's work area under a slim
// title bar with the logo, the page title, a link back to the server list
// and the settings, boss key, minimise, maximise/restore and close buttons.
// It has its own taskbar entry and no owner, hides to the notification area
// on the boss key, and on closing frees itself and shows the launcher
// windows again. GamePlayUrl (the server the player picked) is the page it
// opens with.
class TFormMain : public TForm {
 public:
  TFormMain();
  ~TFormMain() override;

  // Creates the web frame in Panel1 and starts loading GamePlayUrl.
  TFrameWeb* AddNewFrame();
  // Removes the game window's notification-area icon.
  void DisposBarIco();

  TFrameWeb* Frame() const { return NewFrame; }
  // The target of the pending reload.
  const std::string& RevigateUrl() const { return FRevigateUrl; }
  // Whether the close button or the return link closed the window.
  bool IsBackServiceList() const { return FIsBackServiceList; }

  TPanel& pnlTitle;
  TImage& imgTitleLeft;
  TImage& imglogo;
  TLabel& lblwebtitle;
  TLabel& lblBackservicelist;
  TSQButton& imgSetting;
  TSQButton& imgBossKey;
  TSQButton& imgMin;
  TSQButton& imgMax;
  TSQButton& imgClose;
  TImage& imgFoot;
  TPanel& Panel1;
  TPopupMenu& popmenuSetting;
  TMenuItem& mitemFresh;
  TMenuItem& mitemClearCache;
  TMenuItem& mniStartup;
  TPopupMenu& pmtaskbar;
  TMenuItem& N1;
  TMenuItem& N2;

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  void SetUpTitleBar();
  void SetUpButtons();
  void SetUpMenus();

  void FormCreate(TComponent* Sender);
  void FormClose(TComponent* Sender, TCloseAction& Action);
  void FormDestroy(TComponent* Sender);
  void FormResize(TComponent* Sender);
  void WMSysCommand(TMessage& Message);
  void WMBarIconClick(TMessage& Message);
  void WMGetMinMaxInfo(TMessage& Message);
  void WMReloadGame(TMessage& Message);
  void WMGamePageStopped(TMessage& Message);
  void WMProcessEndsTimer(TMessage& Message);
  void FrameBeforeNavigate2(TComponent* Sender, const std::string& URL, bool& Cancel);
  void FrameProcessGone(TComponent* Sender, TWebProcessEnd Reason);
  void ApplicationEvents1Message(TMsg& Message, bool& Handled);

  void imgMaxClick(TComponent* Sender);
  void imgMinClick(TComponent* Sender);
  void imgCloseClick(TComponent* Sender);
  void imgBossKeyClick(TComponent* Sender);
  void imgTitleLeftMouseMove(TComponent* Sender, TShiftState Shift, int X, int Y);
  void lblBackservicelistClick(TComponent* Sender);
  void lblBackservicelistMouseEnter(TComponent* Sender);
  void lblBackservicelistMouseLeave(TComponent* Sender);
  void lblBackservicelistMouseUp(TComponent* Sender, TMouseButton Button, TShiftState Shift, int X,
                                 int Y);
  void N1Click(TComponent* Sender);
  void N2Click(TComponent* Sender);

  void imgSettingClick(TComponent* Sender);
  void popmenuSettingPopup(TComponent* Sender);
  void mitemFreshClick(TComponent* Sender);
  void mitemClearCacheClick(TComponent* Sender);
  void mniStartupClick(TComponent* Sender);

  bool FIsBackServiceList = false;
  std::string FRevigateUrl;
  // The ends of the page's web process since the first of them within the
  // last minute.
  int FProcessEnds = 0;
  TFrameWeb* NewFrame = nullptr;
  TApplicationEvents ApplicationEvents1;
};

// The game window of the current game start; the login window creates it.
extern TFormMain* FormMain;
