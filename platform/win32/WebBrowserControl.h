#pragma once

#include "platform/win32/WinApi.h"

// After windows.h, which they rest on.
#include <exdisp.h>
#include <oleidl.h>

#include "platform/BrowserPeer.h"
#include "platform/win32/WebBrowserEvents.h"
#include "platform/win32/WebBrowserSite.h"
#include "platform/win32/Win32Handles.h"

// The system's web browser control, in place in a child window of its own,
// reporting its page's events to the client. The window starts under
// `parking` and is moved onto a form when the form places it (SetParent).
class TWebBrowserControl : public IBrowserPeer {
 public:
  TWebBrowserControl(HWND parking, IBrowserPeerClient& client, const TBrowserSettings& settings,
                     TWebBrowserEvents::TOpenWindow openWindow);
  ~TWebBrowserControl() override;
  TWebBrowserControl(const TWebBrowserControl&) = delete;
  TWebBrowserControl& operator=(const TWebBrowserControl&) = delete;

  // Whether the control was made and activated; false where the system has none.
  bool Usable() const { return static_cast<bool>(browser_); }
  HWND Window() const { return window_; }
  // The control's automation object, with a reference for the caller.
  IDispatch* Dispatch() const;
  TWebBrowserEvents& Events() const { return *events_.Get(); }

  void* NativeWidget() const override { return window_; }
  // Ready once the message loop has run after the constructor (PeerReady).
  bool Ready() const override { return ready_; }
  void Navigate(const std::string& url) override;
  void Refresh() override;
  void Stop() override;
  bool Busy() const override;
  std::string LocationURL() const override;
  void ApplySettings(const TBrowserSettings& settings) override;
  void SetTargetHandle(THandle handle) override;
  bool TranslateAccelerator(const TMsg& msg) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool Activate();
  void Connect(TWebBrowserEvents::TOpenWindow openWindow, IBrowserPeerClient& client);
  void FitToWindow() const;
  void BecomeReady();

  IBrowserPeerClient* client_;
  bool ready_ = false;
  TBrowserSettings settings_;
  HWND window_ = nullptr;
  TComPtr<TWebBrowserSite> site_;
  TComPtr<IOleObject> object_;
  TComPtr<IWebBrowser2> browser_;
  TComPtr<TWebBrowserEvents> events_;
  TComPtr<IConnectionPoint> connection_;
  DWORD cookie_ = 0;
};
