#pragma once

#include "platform/win32/WinApi.h"

#include <memory>

#include "platform/BrowserPeer.h"
#include "platform/win32/WebBrowserControl.h"

// Posted to the parking window when a page's window has closed.
constexpr UINT kPopupClosedMessage = WM_APP + 2;

// A window of its own that a page opened, in the shared session. Its page may
// navigate and show its boxes but opens no further window or download.
class TWebBrowserPopup : public IBrowserPeerClient {
 public:
  explicit TWebBrowserPopup(HWND parking);
  ~TWebBrowserPopup() override;
  TWebBrowserPopup(const TWebBrowserPopup&) = delete;
  TWebBrowserPopup& operator=(const TWebBrowserPopup&) = delete;

  // The control that the page's new window is to be, with a reference for the caller.
  IDispatch* Dispatch() const { return control_->Dispatch(); }
  bool Open() const { return window_ != nullptr; }

  void PeerReady() override {}
  void PeerBeforeNavigate(const std::string&, bool&) override {}
  void PeerNavigateComplete(const std::string&) override {}
  void PeerNavigateError(const std::string&, std::int32_t) override {}
  void PeerTitleChange(const std::string& text) override;
  void PeerNewWindow(const TPageRequest&, bool& cancel) override { cancel = true; }
  bool PeerDownload(const TPageRequest&) override { return false; }
  void PeerProcessGone(TWebProcessEnd) override {}
  bool PeerKey(unsigned, std::uintptr_t, std::intptr_t) override { return false; }
  std::int32_t PeerShowMessage(const TPageMessage&, int&) override { return HResult::False; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void FitControl() const;

  HWND parking_;
  HWND window_ = nullptr;
  std::unique_ptr<TWebBrowserControl> control_;
};
