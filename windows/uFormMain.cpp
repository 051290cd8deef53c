/*
 * Builds and runs the game window: the constructor lays out the title bar, buttons, footer and
 * content panel and wires the handlers, and FormCreate then starts the page and maximises the
 * window. FormResize refits the content panel, while the title bar's handlers drag, minimise and
 * toggle the window. The close button and the return link take one path: they set
 * FIsBackServiceList and call Close, after which FormClose brings the launcher windows back and
 * FormDestroy takes the web frame down. FormMain points to the window from its constructor to its
 * destructor.
 */
#include "windows/uFormMain.h"

#include "assets/DesignData.h"
#include "core/ApplicationTitle.h"
#include "platform/Fpu.h"
#include "windows/GameWindowLayout.h"
#include "windows/LauncherPictures.h"
#include "windows/uFormBack.h"
#include "windows/uFormLogin.h"

// StartGame opens no second window while this is set, so it has to return to null before another
// server can be entered.
TFormMain* FormMain = nullptr;

namespace {

constexpr const char* kReturnLinkText = "【返回伺務器列表】";
constexpr const char* kTitleFont = "微软雅黑";
constexpr int kTitleFontHeight = -13;
constexpr TColor kWindowColor = 0x004E8395;
constexpr int kButtonTextOffset = 25;
constexpr int kReturnLinkMaxWidth = 200;

void SetTitleFont(TLabel& label) {
  label.Font().SetName(kTitleFont);
  label.Font().SetHeight(kTitleFontHeight);
  label.Font().SetColor(clWhite);
  label.SetTransparent(true);
}

}  // namespace

// The menu items are references to what Add returns, so each menu must exist before its items.
// Members are initialised in the order of their declaration in the class, not of this list: moving
// a menu below its items there would break this.
TFormMain::TFormMain()
    : pnlTitle(Own<TPanel>()),
      imgTitleLeft(Own<TImage>()),
      imglogo(Own<TImage>()),
      lblwebtitle(Own<TLabel>()),
      lblBackservicelist(Own<TLabel>()),
      imgSetting(Own<TSQButton>()),
      imgBossKey(Own<TSQButton>()),
      imgMin(Own<TSQButton>()),
      imgMax(Own<TSQButton>()),
      imgClose(Own<TSQButton>()),
      imgFoot(Own<TImage>()),
      Panel1(Own<TPanel>()),
      popmenuSetting(Own<TPopupMenu>()),
      mitemFresh(popmenuSetting.Add("刷新", [this](TComponent* s) { mitemFreshClick(s); })),
      mitemClearCache(
          popmenuSetting.Add("清理緩存", [this](TComponent* s) { mitemClearCacheClick(s); })),
      mniStartup(popmenuSetting.Add("開機啓動", [this](TComponent* s) { mniStartupClick(s); })),
      pmtaskbar(Own<TPopupMenu>()),
      N1(pmtaskbar.Add("打开", [this](TComponent* s) { N1Click(s); })),
      N2(pmtaskbar.Add("退出", [this](TComponent* s) { N2Click(s); })) {
  // Set here and not only by StartGame, so that code running before NewForm returns already finds
  // the window.
  FormMain = this;
  Name = "FormMain";
  SetCaption("FormMain");
  // The design size comes before the controls are placed, because anchored ones keep the distance
  // to the edges that they have at this size.
  SetBounds(0, 0, game_layout::kDesignWidth, game_layout::kDesignHeight);
  SetColor(clOlive);
  // The title bar goes first: the buttons are placed inside pnlTitle and anchored to its right
  // edge.
  SetUpTitleBar();
  SetUpButtons();

  imgFoot.SetParent(this);
  imgFoot.SetBounds(0, 561, game_layout::kDesignWidth, 11);
  imgFoot.SetStretch(true);
  imgFoot.Picture().SetGraphic(DesignPicture(design::kMainFoot));
  imgFoot.SetAnchors(TAnchor::Left | TAnchor::Right | TAnchor::Bottom);

  Panel1.SetParent(this);
  // FormResize sets this panel's bounds itself.
  Panel1.SetAlign(TAlign::Custom);
  Panel1.SetColor(clOlive);

  SetUpMenus();
  ApplicationEvents1.OnMessage = [this](TMsg& m, bool& handled) {
    ApplicationEvents1Message(m, handled);
  };
  OnCreate = [this](TComponent* s) { FormCreate(s); };
  OnClose = [this](TComponent* s, TCloseAction& action) { FormClose(s, action); };
  OnDestroy = [this](TComponent* s) { FormDestroy(s); };
  OnResize = [this](TComponent* s) { FormResize(s); };
  SetMessageHandler(Msg::SysCommand, [this](TMessage& m) { WMSysCommand(m); });
  SetMessageHandler(WM_BARICON, [this](TMessage& m) { WMBarIconClick(m); });
  SetMessageHandler(Msg::GetMinMaxInfo, [this](TMessage& m) { WMGetMinMaxInfo(m); });
  SetMessageHandler(WM_RELOADGAME, [this](TMessage& m) { WMReloadGame(m); });
  SetMessageHandler(WM_GAMEPAGESTOPPED, [this](TMessage& m) { WMGamePageStopped(m); });
  SetMessageHandler(Msg::Timer, [this](TMessage& m) { WMProcessEndsTimer(m); });
}

TFormMain::~TFormMain() {
  // The check leaves the pointer alone if it has come to refer to another window.
  if (FormMain == this) {
    FormMain = nullptr;
  }
}

void TFormMain::SetUpTitleBar() {
  pnlTitle.SetParent(this);
  pnlTitle.SetHeight(game_layout::kTitleBarHeight);
  pnlTitle.SetAlign(TAlign::Top);
  pnlTitle.SetColor(clRed);

  imgTitleLeft.SetParent(&pnlTitle);
  imgTitleLeft.SetAlign(TAlign::Client);
  imgTitleLeft.SetStretch(true);
  imgTitleLeft.SetTransparent(true);
  imgTitleLeft.Picture().SetGraphic(DesignPicture(design::kMainTitle));
  // The picture fills the bar, so it gets the mouse there: it stands in for a system caption, with
  // dragging and double-click to maximise or restore.
  imgTitleLeft.OnDblClick = [this](TComponent* s) { imgMaxClick(s); };
  imgTitleLeft.OnMouseMove = [this](TComponent* s, TShiftState shift, int x, int y) {
    imgTitleLeftMouseMove(s, shift, x, y);
  };

  imglogo.SetParent(&pnlTitle);
  imglogo.SetBounds(13, 2, 24, 24);
  imglogo.SetStretch(true);
  imglogo.SetTransparent(true);
  imglogo.Picture().SetGraphic(DesignPicture(design::kMainLogo));
  // The logo and the title label lie over the picture and take the clicks made on them, so both
  // repeat its double-click handler.
  imglogo.OnDblClick = [this](TComponent* s) { imgMaxClick(s); };

  lblwebtitle.SetParent(&pnlTitle);
  SetTitleFont(lblwebtitle);
  lblwebtitle.SetConstraints({.MaxWidth = game_layout::kTitleMaxWidth});
  lblwebtitle.SetBounds(45, 5, lblwebtitle.Width(), lblwebtitle.Height());
  lblwebtitle.OnDblClick = [this](TComponent* s) { imgMaxClick(s); };

  lblBackservicelist.SetParent(&pnlTitle);
  SetTitleFont(lblBackservicelist);
  lblBackservicelist.SetConstraints({.MaxWidth = kReturnLinkMaxWidth});
  lblBackservicelist.SetBounds(159, 5, lblBackservicelist.Width(), lblBackservicelist.Height());
  lblBackservicelist.SetCursor(TCursor::HandPoint);
  lblBackservicelist.OnClick = [this](TComponent* s) { lblBackservicelistClick(s); };
  lblBackservicelist.OnDblClick = [this](TComponent* s) { lblBackservicelistClick(s); };
  lblBackservicelist.OnMouseEnter = [this](TComponent* s) { lblBackservicelistMouseEnter(s); };
  lblBackservicelist.OnMouseLeave = [this](TComponent* s) { lblBackservicelistMouseLeave(s); };
  lblBackservicelist.OnMouseUp = [this](TComponent* s, TMouseButton b, TShiftState sh, int x,
                                        int y) { lblBackservicelistMouseUp(s, b, sh, x, y); };
}

// Goes through a table of references to the buttons, with bounds in design coordinates. An empty
// picture name means that the button has no picture for that state, as with the pressed state of
// imgSetting.
void TFormMain::SetUpButtons() {
  struct ButtonDesign {
    TSQButton& button;
    TRect bounds;
    std::string_view normal;
    std::string_view over;
    std::string_view down;
  };
  const ButtonDesign designs[] = {
      {imgSetting,
       TRect::FromSize(726, 2, 55, 24),
       design::kMainSetting,
       design::kMainSettingOver,
       {}},
      {imgBossKey, TRect::FromSize(815, 2, 29, 24), design::kMainBossKey, design::kMainBossKeyOver,
       design::kMainBossKeyDown},
      {imgMin, TRect::FromSize(845, 2, 26, 24), design::kMainMin, design::kMainMinOver,
       design::kMainMinDown},
      {imgMax, TRect::FromSize(872, 2, 27, 24), design::kMainMax, design::kMainMaxOver,
       design::kMainMaxDown},
      {imgClose, TRect::FromSize(900, 2, 34, 26), design::kMainClose, design::kMainCloseOver,
       design::kMainCloseDown},
  };
  for (const ButtonDesign& d : designs) {
    d.button.SetParent(&pnlTitle);
    d.button.SetCursor(TCursor::HandPoint);
    d.button.SetTxtOffsetWidth(kButtonTextOffset);
    d.button.SetPictureNormal(*DesignPicture(d.normal));
    d.button.SetPictureMouseOver(*DesignPicture(d.over));
    if (!d.down.empty()) {
      d.button.SetPictureMouseDown(*DesignPicture(d.down));
    }
    // The addresses are compared to single out the close button, which keeps its 34 by 26 bounds
    // instead of following its picture.
    d.button.SetAutoSize(&d.button != &imgClose);
    d.button.SetBounds(d.bounds.Left, d.bounds.Top, d.bounds.Width(), d.bounds.Height());
    d.button.SetAnchors(TAnchor::Top | TAnchor::Right);
  }
  // The second picture set belongs to the checked state, which stands for a maximised window.
  imgMax.SetPictureCheckNormal(*DesignPicture(design::kMainMaxCheck));
  imgMax.SetPictureCheckMouseOver(*DesignPicture(design::kMainMaxCheckOver));
  imgMax.SetPictureCheckMouseDown(*DesignPicture(design::kMainMaxCheckDown));

  imgSetting.OnClick = [this](TComponent* s) { imgSettingClick(s); };
  imgBossKey.OnClick = [this](TComponent* s) { imgBossKeyClick(s); };
  imgMin.OnClick = [this](TComponent* s) { imgMinClick(s); };
  imgMax.OnClick = [this](TComponent* s) { imgMaxClick(s); };
  imgClose.OnClick = [this](TComponent* s) { imgCloseClick(s); };
}

void TFormMain::SetUpMenus() {
  popmenuSetting.OnPopup = [this](TComponent* s) { popmenuSettingPopup(s); };
}

// The base class fills the parameters first, so that these changes last. The desktop as parent
// leaves the window without an owner, so it does not depend on the login window that StartGame
// hides.
void TFormMain::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.ExStyle |= ExStyle::AppWindow;
  params.WndParent = TWindowParent::Desktop;
}

void TFormMain::FormCreate(TComponent*) {
  // AddNewFrame navigates to GamePlayUrl at once, so the address must be set before the window is
  // created.
  NewFrame = AddNewFrame();
  SetColor(kWindowColor);
  SetCaption(kApplicationTitle);
  SetBorderStyle(TFormBorderStyle::None);
  SetIcon(Application().Icon());
  // The borderless style brings no system menu or minimise and maximise boxes, so these bits are
  // added after it is set; the other style bits are kept.
  SetWindowLong(WindowLong::Style, GetWindowLong(WindowLong::Style) | WindowStyle::SysMenu |
                                       WindowStyle::MinimizeBox | WindowStyle::MaximizeBox);
  // The check and the window state must change together, as in imgMaxClick, or the button shows
  // the wrong picture.
  imgMax.SetCheck(true);
  SetWindowState(TWindowState::Maximized);
  SetAlign(TAlign::Client);
  lblBackservicelist.SetCaption(kReturnLinkText);
  SetFpuControlWord(kWindowsFpuControlWord);
}

void TFormMain::FormResize(TComponent*) {
  TRect bounds = game_layout::ContentBounds(pnlTitle.Top(), pnlTitle.Height(), Width(), Height());
  Panel1.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
}

// Without a border, a maximised window would cover the taskbar too. LParam points to the caller's
// structure, which is filled in place with a size and position worked out from the screen and
// taskbar rectangles.
void TFormMain::WMGetMinMaxInfo(TMessage& Message) {
  auto* info = reinterpret_cast<TMinMaxInfo*>(Message.LParam);
  TRect maximized =
      game_layout::MaximizedRect(Application().ScreenRect(), Application().TaskbarRect());
  info->MaxSize = {maximized.Width(), maximized.Height()};
  info->MaxPosition = maximized.TopLeft();
  Message.Result = 0;
  DefWindowProc(Message);
}

// Decides by the real window state, not by the button's check. Restoring does not bring back
// earlier bounds: the window gets a fixed size and top and is centred across the screen.
void TFormMain::imgMaxClick(TComponent*) {
  if (WindowState() != TWindowState::Maximized) {
    imgMax.SetCheck(true);
    SetAlign(TAlign::Client);
    SetWindowState(TWindowState::Maximized);
    return;
  }
  imgMax.SetCheck(false);
  // Client alignment has to go before SetBounds, since an aligned window would not keep the bounds
  // given to it.
  SetAlign(TAlign::None);
  SetWindowState(TWindowState::Normal);
  const int left =
      game_layout::CenteredLeft(Application().ScreenRect().Width(), game_layout::kRestoredWidth);
  SetBounds(left, game_layout::kRestoredTop, game_layout::kRestoredWidth,
            game_layout::kRestoredHeight);
}

void TFormMain::imgMinClick(TComponent*) {
  SetWindowState(TWindowState::Minimized);
}

void TFormMain::imgTitleLeftMouseMove(TComponent*, TShiftState Shift, int, int) {
  // An exact match: the left button alone starts a drag, and a further button or a held Shift or
  // Ctrl does not.
  if (Shift != TShiftState(TShift::Left)) {
    return;
  }
  // The pressed picture holds the mouse capture, which must be released before the system's move
  // loop can follow the mouse.
  Application().ReleaseCapture();
  Application().SendMessage(Handle(), Msg::SysCommand, SysCmd::MouseMove, 0);
}

void TFormMain::imgCloseClick(TComponent*) {
  // Set before Close, so that a WM_GAMEPAGESTOPPED still waiting in the queue shows no message
  // box.
  FIsBackServiceList = true;
  Close();
}

void TFormMain::lblBackservicelistClick(TComponent*) {
  FIsBackServiceList = true;
  Close();
}

void TFormMain::lblBackservicelistMouseEnter(TComponent*) {
  lblBackservicelist.Font().SetStyle(TFontStyle::Underline);
}

void TFormMain::lblBackservicelistMouseLeave(TComponent*) {
  lblBackservicelist.Font().SetStyle({});
}

// Clears the underline as well, because the click may close the window before the mouse leaves the
// label.
void TFormMain::lblBackservicelistMouseUp(TComponent*, TMouseButton, TShiftState, int, int) {
  lblBackservicelist.Font().SetStyle({});
}

void TFormMain::FormClose(TComponent*, TCloseAction& Action) {
  // Free destroys the window instead of hiding it; FormMain stays set until the destructor has
  // run.
  Action = TCloseAction::Free;
  if (FormLogin != nullptr) {
    FormLogin->Show();
  }
  if (FormBack != nullptr) {
    FormBack->Show();
  }
}

void TFormMain::FormDestroy(TComponent*) {
  // No frame exists if FormCreate never got to make one.
  if (NewFrame == nullptr) {
    return;
  }
  TEmbeddedWB& browser = NewFrame->embeddedwb;
  if (browser.Busy()) {
    browser.Stop();
  }
  // Leaves the game page before its browser is freed.
  browser.Navigate("about:blank");
  // Panel1 owns the frame, so it is freed through the panel; the browser reference is dead from
  // here on.
  Panel1.FreeComponent(*NewFrame);
  // WMReloadGame, FrameProcessGone and ApplicationEvents1Message test this pointer and do nothing
  // once it is null.
  NewFrame = nullptr;
}
