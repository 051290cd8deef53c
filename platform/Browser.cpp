/*
 * Connects a control on a form with a web engine's view, in both directions. Operations on the
 * view go through calls_, which runs them at once or holds them until the view is ready and no
 * report is running, while questions such as Busy go straight to the view. The engine's reports
 * run the owner's handlers inside DuringReport, so what a handler calls waits until the outermost
 * report is done. PlacementChanged and Unplace keep the view on one window at a time, recorded in
 * placedOn_ and placedForm_.
 */
#include "platform/Browser.h"

#include <stdexcept>

#include "platform/Application.h"
#include "platform/BrowserPageRules.h"
#include "platform/Debug.h"
#include "platform/Form.h"

namespace {

std::string_view ProcessEndText(TWebProcessEnd reason) {
  switch (reason) {
    case TWebProcessEnd::Crashed:
      return "crashed";
    case TWebProcessEnd::ExceededMemory:
      return "was ended for its memory";
    case TWebProcessEnd::Unresponsive:
      return "was ended for not answering";
  }
  return "ended";
}

}  // namespace

// A view that is not ready has no page to take the key.
std::int32_t TBrowserAutomation::TranslateAccelerator(const TMsg& msg) {
  // Asked directly rather than through calls_, because the caller needs the answer now, also while
  // PeerKey is running as a report.
  IBrowserPeer& view = browser_.Peer();
  return view.Ready() && view.TranslateAccelerator(msg) ? HResult::Ok : HResult::False;
}

// Members are initialised in the order the class declares them: settings_ and both handles exist
// before the engine gets this control, and peer_ before calls_ reads its Ready(). This relies on
// the engine not reporting PeerReady from within CreateBrowserPeer, when calls_ does not exist
// yet.
TEmbeddedWB::TEmbeddedWB(const TBrowserSettings& settings)
    : handle_(::Application().RegisterTarget(*this)),
      pageHandle_(::Application().RegisterTarget(pageWindow_)),
      settings_(settings),
      automation_(*this),
      peer_(Factory().CreateBrowserPeer(*this, settings_)),
      calls_(peer_->Ready()) {
  ::Application().SetParentHandle(pageHandle_, handle_);
  // The first call of all, so even when held it reaches the view before any Navigate.
  calls_.Run([this, page = pageHandle_] { peer_->SetTargetHandle(page); });
}

TEmbeddedWB::~TEmbeddedWB() {
  Unplace();
  peer_.reset();
  ::Application().SetParentHandle(pageHandle_, 0);
  ::Application().SetParentHandle(handle_, 0);
  ::Application().UnregisterTarget(pageHandle_);
  ::Application().UnregisterTarget(handle_);
}

IBrowserFactory& TEmbeddedWB::Factory() {
  // INativeChildFactory is a virtual base, so a static_cast could not go down from it; the result
  // is null for a backend without an engine.
  auto* factory = dynamic_cast<IBrowserFactory*>(&::Application().Backend().NativeChildFactory());
  if (factory == nullptr) {
    throw std::runtime_error("the backend has no web engine");
  }
  return *factory;
}

void TEmbeddedWB::Navigate(const std::string& URL) {
  // Captures a copy of the URL, as a held call can run after the caller's string is gone.
  calls_.Run([this, URL] { peer_->Navigate(URL); });
}

void TEmbeddedWB::Refresh() {
  calls_.Run([this] { peer_->Refresh(); });
}

void TEmbeddedWB::Stop() {
  calls_.Run([this] { peer_->Stop(); });
}

bool TEmbeddedWB::Busy() const {
  return peer_->Busy();
}

std::string TEmbeddedWB::LocationURL() const {
  return peer_->LocationURL();
}

void TEmbeddedWB::SetSettings(const TBrowserSettings& settings) {
  settings_ = settings;
  ApplySettings();
}

void TEmbeddedWB::SetSilent(bool silent) {
  settings_.Silent = silent;
  ApplySettings();
}

void TEmbeddedWB::ApplySettings() {
  // Each call carries the settings of its own moment: SetSilent(true) and then SetSilent(false)
  // before the view is ready hold two calls, and the last one wins.
  calls_.Run([this, settings = settings_] { peer_->ApplySettings(settings); });
}

void TEmbeddedWB::WndProc(TMessage& message) {
  TWinControl::WndProc(message);
}

void TEmbeddedWB::PlacementChanged() {
  TWinControl::PlacementChanged();
  TForm* form = ParentForm();
  IWindowPeer* target = form != nullptr ? form->Peer() : nullptr;
  // Also true when there is no window any more, so the view leaves the old window before it joins
  // another. On an unchanged window the view stays, and PlaceNativeChild below gets the new
  // bounds.
  if (target != placedOn_) {
    Unplace();
  }
  if (target == nullptr) {
    return;
  }
  ::Application().SetParentHandle(handle_, form->Handle());
  TPoint origin = OriginInForm();
  target->PlaceNativeChild(*peer_, TRect::FromSize(origin.X, origin.Y, Width(), Height()),
                           VisibleOnForm());
  placedOn_ = target;
  // Kept as a handle so that Unplace can find out whether the form still exists without touching
  // placedOn_, which may dangle by then.
  placedForm_ = form->Handle();
}

// The form's own visibility shows and hides its native children with it.
bool TEmbeddedWB::VisibleOnForm() const {
  // A hidden panel between the control and the form hides the view even when the control itself is
  // visible.
  for (const TControl* c = this; c != nullptr && dynamic_cast<const TForm*>(c) == nullptr;
       c = c->Parent()) {
    if (!c->Visible()) {
      return false;
    }
  }
  return true;
}

void TEmbeddedWB::Unplace() {
  if (placedOn_ == nullptr) {
    return;
  }
  // A form destroys its window before the controls it owns; the window has
  // let go of its children then.
  if (::Application().FindTarget(placedForm_) != nullptr) {
    placedOn_->RemoveNativeChild(*peer_);
  }
  placedOn_ = nullptr;
  placedForm_ = 0;
  ::Application().SetParentHandle(handle_, 0);
}

void TEmbeddedWB::PeerReady() {
  dbgln_if(DebugArea::Browser, "web view ready");
  calls_.SetReady();
}

// The engine reports from its own C frames, which an exception must not
// unwind: a failing handler ends like a failing window event.
void TEmbeddedWB::PeerBeforeNavigate(const std::string& url, bool& cancel) {
  calls_.DuringReport([&] {
    if (OnBeforeNavigate2) {
      RunGuarded([&] { OnBeforeNavigate2(this, url, cancel); });
    }
  });
}

void TEmbeddedWB::PeerNavigateComplete(const std::string& url) {
  calls_.DuringReport([&] {
    if (OnNavigateComplete2) {
      RunGuarded([&] { OnNavigateComplete2(this, url); });
    }
  });
}

void TEmbeddedWB::PeerNavigateError(const std::string& url, std::int32_t statusCode) {
  calls_.DuringReport([&] {
    bool cancel = false;
    if (OnNavigateError) {
      RunGuarded([&] { OnNavigateError(this, url, statusCode, cancel); });
    }
  });
}

void TEmbeddedWB::PeerTitleChange(const std::string& text) {
  calls_.DuringReport([&] {
    if (OnTitleChange) {
      RunGuarded([&] { OnTitleChange(this, text); });
    }
  });
}

void TEmbeddedWB::PeerNewWindow(const TPageRequest& request, bool& cancel) {
  const TPageRefusal refusal =
      NewWindowRefusal(request, windowGesture_, Factory().PopupWindowCount());
  if (refusal != TPageRefusal::None) {
    dbgln_if(DebugArea::Browser, "new window for ", UrlForLog(request.Url), " from ",
             UrlForLog(request.Context), " refused: ", RefusalReason(refusal));
    cancel = true;
    return;
  }
  calls_.DuringReport([&] {
    if (OnNewWindow3) {
      RunGuarded([&] { OnNewWindow3(this, cancel, request.Context, request.Url); });
    }
  });
  // A window that the handler cancelled does not use up the gesture, so a later request from the
  // same click may still open one.
  if (!cancel) {
    windowGesture_ = request.Gesture;
  }
}

bool TEmbeddedWB::PeerDownload(const TPageRequest& request) {
  // windowGesture_ plays no part here, so one click may start both a window and a download.
  const TPageRefusal refusal = DownloadRefusal(request);
  if (refusal != TPageRefusal::None) {
    dbgln_if(DebugArea::Browser, "download of ", UrlForLog(request.Url), " from ",
             UrlForLog(request.Context), " refused: ", RefusalReason(refusal));
    return false;
  }
  dbgln_if(DebugArea::Browser, "download of ", UrlForLog(request.Url),
           " handed to the desktop's browser");
  return true;
}

void TEmbeddedWB::PeerProcessGone(TWebProcessEnd reason) {
  dbgln_if(DebugArea::Browser, "the web process of ", UrlForLog(LocationURL()), " ",
           ProcessEndText(reason));
  calls_.DuringReport([&] {
    if (OnProcessGone) {
      RunGuarded([&] { OnProcessGone(this, reason); });
    }
  });
}

// As the form's window hands on a key of the page's window; the form runs the
// application's key handling guarded.
bool TEmbeddedWB::PeerKey(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
  TForm* form = ParentForm();
  bool taken = false;
  calls_.DuringReport(
      [&] { taken = form != nullptr && form->PeerKey(pageHandle_, msg, wParam, lParam); });
  return taken;
}

// A failing handler leaves the page's box to the engine, as no handler does.
std::int32_t TEmbeddedWB::PeerShowMessage(const TPageMessage& message, int& result) {
  // Stays False when the handler throws, even if it had already written result.
  std::int32_t answer = HResult::False;
  calls_.DuringReport([&] {
    if (OnShowMessage) {
      RunGuarded([&] {
        answer = OnShowMessage(this, handle_, message.Text, message.Caption, message.Type, result);
      });
    }
  });
  return answer;
}
