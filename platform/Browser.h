#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Application.h"
#include "platform/BrowserCallQueue.h"
#include "platform/BrowserPeer.h"
#include "platform/Control.h"

using TBeforeNavigate2Event =
    std::function<void(TComponent* Sender, const std::string& URL, bool& Cancel)>;
using TNavigateComplete2Event = std::function<void(TComponent* Sender, const std::string& URL)>;
using TNavigateErrorEvent = std::function<void(TComponent* Sender, const std::string& URL,
                                               std::int32_t StatusCode, bool& Cancel)>;
using TTitleChangeEvent = std::function<void(TComponent* Sender, const std::string& Text)>;
using TNewWindow3Event =
    std::function<void(TComponent* Sender, bool& Cancel, const std::string& bstrUrlContext,
                       const std::string& bstrUrl)>;
using TProcessGoneEvent = std::function<void(TComponent* Sender, TWebProcessEnd Reason)>;
// Returns an HResult; HResult::Ok with plResult set answers the page's box
// without showing it.
using TShowMessageEvent =
    std::function<std::int32_t(TComponent* Sender, THandle HWND, const std::string& lpstrText,
                               const std::string& lpstrCaption, unsigned dwType, int& plResult)>;

class TEmbeddedWB;

// The control's automation object, to which a keyboard hook hands the keys
// that must reach the page before the application's own key handling.
class TBrowserAutomation {
 public:
  explicit TBrowserAutomation(TEmbeddedWB& browser) : browser_(browser) {}
  // HResult::Ok when the page took the key message.
  std::int32_t TranslateAccelerator(const TMsg& msg);

 private:
  TEmbeddedWB& browser_;
};

// The embedded web browser: a native web view placed at the control's bounds
// on its form. Every view shares one web session, so a login in one view is
// seen by every other. Events and operations run on the GUI thread, except
// ClearCache. Navigate, Refresh, Stop and the settings may be called at any
// time, inside the control's own event handlers too: what the view cannot take
// yet (it is still being made, or one of its events runs) it gets in order
// once it can. A page opens a window only for a web address, in answer to the
// player's click or key press (one window each) and while fewer than
// kMaxPopupWindows are open; the page's downloads are never written by the
// engine: one that the player started is handed to the desktop's browser. A
// key that the engine caught takes the way of a key of the control's form,
// addressed to the page's window.
class TEmbeddedWB : public TWinControl, public IBrowserPeerClient, public IMessageTarget {
 public:
  // The view is made with `settings`: a page's way of rendering is best chosen before its first
  // paint, not changed under a view that is still starting.
  explicit TEmbeddedWB(const TBrowserSettings& settings = {});
  ~TEmbeddedWB() override;

  // The folder that keeps the session's cookies and caches; call it before
  // the first browser exists.
  static void SetDataFolder(const std::string& folder);
  // Removes the cache, cookies and history of the shared session. Uses no
  // browser, so any thread may call it, also after the browser that it was
  // called through is gone; the work runs on the GUI thread. From a worker it
  // returns once the data is gone; on the GUI thread it starts the work.
  static void ClearCache();

  void Navigate(const std::string& URL);
  void Refresh();
  // Cancels loading; never fails.
  void Stop();
  bool Busy() const;
  std::string LocationURL() const;
  // The control's window; the page's windows are its descendants.
  THandle Handle() const { return handle_; }
  TBrowserAutomation& Application() { return automation_; }

  const TBrowserSettings& Settings() const { return settings_; }
  void SetSettings(const TBrowserSettings& settings);
  bool Silent() const { return settings_.Silent; }
  void SetSilent(bool silent);

  TBeforeNavigate2Event OnBeforeNavigate2;
  TNavigateComplete2Event OnNavigateComplete2;
  TNavigateErrorEvent OnNavigateError;
  TTitleChangeEvent OnTitleChange;
  TNewWindow3Event OnNewWindow3;
  TShowMessageEvent OnShowMessage;
  // The process that ran the page has ended; the view shows nothing until it is navigated again.
  TProcessGoneEvent OnProcessGone;

  void WndProc(TMessage& message) override;
  IBrowserPeer& Peer() { return *peer_; }

  // IBrowserPeerClient
  void PeerReady() override;
  void PeerBeforeNavigate(const std::string& url, bool& cancel) override;
  void PeerNavigateComplete(const std::string& url) override;
  void PeerNavigateError(const std::string& url, std::int32_t statusCode) override;
  void PeerTitleChange(const std::string& text) override;
  void PeerNewWindow(const TPageRequest& request, bool& cancel) override;
  bool PeerDownload(const TPageRequest& request) override;
  void PeerProcessGone(TWebProcessEnd reason) override;
  bool PeerKey(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) override;
  std::int32_t PeerShowMessage(const TPageMessage& message, int& result) override;

 protected:
  void PlacementChanged() override;

 private:
  // The page's own window inside the control's, the target of its keys.
  class PageWindow : public IMessageTarget {
   public:
    void WndProc(TMessage&) override {}
  };

  static IBrowserFactory& Factory();
  void ApplySettings();
  void Unplace();
  bool VisibleOnForm() const;

  THandle handle_ = 0;
  PageWindow pageWindow_;
  THandle pageHandle_ = 0;
  TBrowserSettings settings_;
  TBrowserAutomation automation_;
  std::unique_ptr<IBrowserPeer> peer_;
  TBrowserCallQueue calls_;
  IWindowPeer* placedOn_ = nullptr;
  THandle placedForm_ = 0;
  std::uint64_t windowGesture_ = 0;
};
