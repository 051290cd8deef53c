// The game window's side of the page: the frame that carries it, the reload
// command the page sends, the page's web process ending, and the keys that
// must reach the page first.
#include "platform/Browser.h"
#include "platform/Debug.h"
#include "platform/WebAddress.h"
#include "windows/PageKeys.h"
#include "windows/ReloadCommand.h"
#include "windows/uFormMain.h"

namespace {

constexpr const char* kGamePageStoppedText = "遊戲頁面已停止運作，請返回伺務器列表重新進入遊戲。";
// A page whose process ends this often within kProcessEndsSpanMs is not loaded again.
constexpr int kProcessEndsLimit = 3;
constexpr unsigned kProcessEndsSpanMs = 60000;

}  // namespace

TFrameWeb* TFormMain::AddNewFrame() {
  TFrameWeb& frame = Panel1.Own<TFrameWeb>();
  frame.SetParent(&Panel1);
  frame.SetAlign(TAlign::Client);
  frame.embeddedwb.OnBeforeNavigate2 = [this](TComponent* s, const std::string& url, bool& cancel) {
    FrameBeforeNavigate2(s, url, cancel);
  };
  frame.embeddedwb.OnProcessGone = [this](TComponent* s, TWebProcessEnd reason) {
    FrameProcessGone(s, reason);
  };
  frame.embeddedwb.Navigate(GamePlayUrl);
  return &frame;
}

void TFormMain::FrameBeforeNavigate2(TComponent*, const std::string& URL, bool& Cancel) {
  if (!IsReloadCommand(URL)) {
    return;
  }
  // A command is never navigated to itself, also when its target is refused.
  Cancel = true;
  std::optional<std::string> target = ReloadTarget(URL);
  if (!target) {
    return;
  }
  FRevigateUrl = *target;
  Application().PostMessage(Handle(), WM_RELOADGAME, 0, 0);
}

void TFormMain::WMReloadGame(TMessage&) {
  if (NewFrame == nullptr) {
    return;
  }
  TEmbeddedWB& browser = NewFrame->embeddedwb;
  if (browser.Busy()) {
    browser.Stop();
  }
  browser.Navigate("about:blank");
  browser.Navigate(FRevigateUrl);
}

void TFormMain::FrameProcessGone(TComponent*, TWebProcessEnd) {
  if (NewFrame == nullptr) {
    return;
  }
  if (FProcessEnds++ == 0) {
    Application().SetTimer(Handle(), Handle(), kProcessEndsSpanMs);
  }
  if (FProcessEnds >= kProcessEndsLimit) {
    dbgln_if(DebugArea::Browser, "game page lost ", FProcessEnds, " times within ",
             kProcessEndsSpanMs, " ms: the game window closes");
    Application().PostMessage(Handle(), WM_GAMEPAGESTOPPED, 0, 0);
    return;
  }
  TEmbeddedWB& browser = NewFrame->embeddedwb;
  const std::string page =
      IsWebAddress(browser.LocationURL()) ? browser.LocationURL() : GamePlayUrl;
  dbgln_if(DebugArea::Browser, "game page lost: ", UrlForLog(page), " loaded again");
  browser.Navigate(page);
}

void TFormMain::WMProcessEndsTimer(TMessage& Message) {
  if (Message.WParam != Handle()) {
    return;
  }
  Application().KillTimer(Handle(), Handle());
  FProcessEnds = 0;
}

// Once: the ends that follow while the box is up find the message handled.
void TFormMain::WMGamePageStopped(TMessage&) {
  if (FIsBackServiceList) {
    return;
  }
  FIsBackServiceList = true;
  Application().MessageBox(kGamePageStoppedText, Application().Title(),
                           MsgBox::Ok | MsgBox::IconWarning);
  Close();
}

void TFormMain::ApplicationEvents1Message(TMsg& Message, bool& Handled) {
  Handled = false;
  if (NewFrame == nullptr) {
    return;
  }
  TEmbeddedWB& browser = NewFrame->embeddedwb;
  if (!Application().IsChild(browser.Handle(), Message.Handle) || browser.Busy()) {
    return;
  }
  if (Message.Message < Msg::KeyFirst || Message.Message > Msg::KeyLast) {
    return;
  }
  const bool ctrlDown = Application().GetKeyState(Vk::Control) < 0;
  if (!IsPageFirstKey(Message.WParam, Message.LParam, ctrlDown)) {
    return;
  }
  Handled = true;
  if (browser.Application().TranslateAccelerator(Message) == HResult::Ok) {
    return;
  }
  // The page did not take it as an accelerator: it goes straight to its
  // window, past the application's own key handling.
  if (IMessageTarget* target = Application().FindTarget(Message.Handle)) {
    TMessage direct{Message.Message, Message.WParam, Message.LParam, 0};
    target->WndProc(direct);
  }
}
