#include "windows/uFormWebPopup.h"

#include "assets/DesignData.h"
#include "core/IniFile.h"
#include "core/uPublicUnit.h"
#include "platform/Debug.h"
#include "platform/WebAddress.h"
#include "popup/PopupHistory.h"
#include "windows/LauncherPictures.h"

namespace {

constexpr const char* kCaption = "拓路公告";
constexpr int kWidth = 258;
constexpr int kHeight = 160;
constexpr unsigned kDefaultAutoCloseMs = 120000;

void Place(TControl& control, int left, int top, int width, int height) {
  control.SetBounds(left, top, width, height);
}

// The window as the scheduler holds it: by handle, so that a window that the
// application has already destroyed (at its end) is not freed twice.
class TPopupWindowRef : public IPopupWindow {
 public:
  TPopupWindowRef() : FHandle(Application().NewForm<TFormWebPopup>().Handle()) {}
  ~TPopupWindowRef() override {
    if (TFormWebPopup* form = Find()) {
      Application().FreeForm(*form);
    }
  }

  void InitPopupParam(const std::string& APopupUrl, std::int32_t APopupId, std::int32_t ADelay,
                      std::int32_t AWidth, std::int32_t AHeight) override {
    if (TFormWebPopup* form = Find()) {
      form->InitPopupParam(APopupUrl, APopupId, ADelay, AWidth, AHeight);
    }
  }

 private:
  TFormWebPopup* Find() const {
    return dynamic_cast<TFormWebPopup*>(Application().FindTarget(FHandle));
  }

  THandle FHandle;
};

}  // namespace

std::unique_ptr<IPopupWindow> NewFormWebPopup() {
  return std::make_unique<TPopupWindowRef>();
}

TFormWebPopup::TFormWebPopup()
    : pnl1(Own<TPanel>()),
      imgBack(Own<TImage>()),
      imgClose(Own<TImage>()),
      embdwbComment(Own<TEmbeddedWB>()),
      tmrAutoClose(Own<TTimer>()) {
  SetCaption(kCaption);
  SetBorderStyle(TFormBorderStyle::None);
  SetColor(clBtnFace);
  tmrAutoClose.SetEnabled(false);

  pnl1.SetParent(this);
  pnl1.SetAlign(TAlign::Client);
  imgBack.SetParent(&pnl1);
  imgBack.SetAlign(TAlign::Client);
  imgBack.SetEnabled(false);
  imgBack.SetTransparent(true);
  imgBack.Picture().SetGraphic(DesignPicture(design::kPopupBack));
  imgClose.SetParent(&pnl1);
  Place(imgClose, 230, 3, 26, 25);
  imgClose.SetCursor(TCursor::HandPoint);
  imgClose.OnClick = [this](TComponent* s) { imgCloseClick(s); };

  embdwbComment.SetParent(&pnl1);
  Place(embdwbComment, 6, 26, 246, 128);
  embdwbComment.SetSettings(AnnouncementBrowserSettings());
  embdwbComment.OnBeforeNavigate2 = [this](TComponent* s, const std::string& url, bool& cancel) {
    embdwbCommentBeforeNavigate2(s, url, cancel);
  };
  embdwbComment.OnNavigateComplete2 = [this](TComponent* s, const std::string& url) {
    embdwbCommentNavigateComplete2(s, url);
  };
  embdwbComment.OnNavigateError = [this](TComponent* s, const std::string& url, std::int32_t status,
                                         bool& cancel) {
    embdwbCommentNavigateError(s, url, status, cancel);
  };
  // An announcement whose page has gone with its process closes as a failed one does.
  embdwbComment.OnProcessGone = [this](TComponent*, TWebProcessEnd) { Close(); };
  tmrAutoClose.OnTimer = [this](TComponent* s) { tmrAutoCloseTimer(s); };
  OnCreate = [this](TComponent* s) { FormCreate(s); };
}

// No window of the launcher owns the popup: it stays when they hide.
void TFormWebPopup::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  Params.WndParent = TWindowParent::Desktop;
}

void TFormWebPopup::FormCreate(TComponent*) {
  tmrAutoClose.SetInterval(kDefaultAutoCloseMs);
  tmrAutoClose.SetEnabled(false);
  SetBounds(Left(), Top(), kWidth, kHeight);
  FIsShowedWindow = false;
  FIniFileName = IniFilePath(false);
  SetWindowLong(WindowLong::ExStyle, GetWindowLong(WindowLong::ExStyle) | ExStyle::ToolWindow);
}

void TFormWebPopup::InitPopupParam(const std::string& APopupUrl, std::int32_t APopupId,
                                   std::int32_t ADelay, std::int32_t, std::int32_t) {
  tmrAutoClose.SetEnabled(false);
  if (ADelay > 0) {
    tmrAutoClose.SetInterval(static_cast<unsigned>(ADelay));
  }
  if (ADelay != 0) {
    tmrAutoClose.SetEnabled(true);
  }
  FPopupId = APopupId;
  // Anything but a web address fails as its navigation would: the window
  // never shows and the announcement stays unrecorded.
  if (!IsWebAddress(APopupUrl)) {
    dbgln_if(DebugArea::Popup, "announcement ", APopupId, ": ", UrlForLog(APopupUrl),
             " is no web address: not shown");
    return;
  }
  embdwbComment.Navigate(APopupUrl);
  ShowAtCorner(true);
}

// The page loads while the window stands with its top-left corner on the
// work area's bottom-right one, not yet shown: window managers pull a shown
// window back onto the screen, so showing it there would show it loading.
// The first completed load brings it flush into the corner and shows it.
void TFormWebPopup::ShowAtCorner(bool show) {
  RunGuarded([&] {
    const TRect work = Application().WorkArea();
    const TRect rect = WindowRect();
    if (show) {
      SetWindowPos(WindowPos::InsertAfter::TopMost, work.Right, work.Bottom, 0, 0,
                   WindowPos::NoSize | WindowPos::NoZOrder | WindowPos::NoActivate);
      return;
    }
    SetWindowPos(WindowPos::InsertAfter::TopMost, work.Right - rect.Width(),
                 work.Bottom - rect.Height(), 0, 0,
                 WindowPos::NoSize | WindowPos::NoRedraw | WindowPos::NoActivate);
    if (!Visible()) {
      ShowWindow(ShowCmd::ShowNA);
    }
  });
}

void TFormWebPopup::embdwbCommentBeforeNavigate2(TComponent*, const std::string& URL,
                                                 bool& Cancel) {
  Cancel = !IsWebAddress(URL) && URL != "about:blank";
}

void TFormWebPopup::embdwbCommentNavigateComplete2(TComponent*, const std::string& URL) {
  if (FIsShowedWindow || URL == FFailedUrl) {
    return;
  }
  FIsShowedWindow = true;
  RecordAsShown();
  ShowAtCorner(false);
}

void TFormWebPopup::RecordAsShown() {
  TIniFile ini(FIniFileName);
  ini.WriteString(PopupHistorySection, PopupHistoryKey,
                  AppendToPopupHistory(ReadPopupHistory(FIniFileName), FPopupId));
}

void TFormWebPopup::embdwbCommentNavigateError(TComponent*, const std::string& URL,
                                               std::int32_t status, bool&) {
  dbgln_if(DebugArea::Popup, "announcement ", FPopupId, ": page ", UrlForLog(URL), " failed with ",
           status, ": closed, not recorded");
  FFailedUrl = URL;
  Close();
}

void TFormWebPopup::imgCloseClick(TComponent*) {
  Close();
}

// The timer keeps running: a later close of the hidden window changes nothing.
void TFormWebPopup::tmrAutoCloseTimer(TComponent*) {
  Close();
}

// While the window is meant to be on show, nothing hides it behind its back.
void TFormWebPopup::WndProc(TMessage& Message) {
  if (Message.Msg == Msg::ShowWindow && Message.WParam == 0 && Visible()) {
    return;
  }
  TForm::WndProc(Message);
}

// A window manager that minimises every window ("show desktop") minimises
// this one too; it comes back at once, without the focus.
void TFormWebPopup::PeerStateChanged(TWindowState state) {
  TForm::PeerStateChanged(state);
  if (state == TWindowState::Minimized && Visible()) {
    ShowWindow(ShowCmd::ShowNoActivate);
  }
}
