#pragma once

#include "platform/win32/WinApi.h"

// After windows.h, which they rest on.
#include <oaidl.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/BrowserPeer.h"

// The control's DWebBrowserEvents2, sunk through IDispatch on its connection
// point and reported to the view's client. Navigations of frames reach
// before-navigate; completion and errors are reported for the page itself.
class TWebBrowserEvents final : public IDispatch {
 public:
  // Opens the window that a page's request was granted and returns its
  // control's IDispatch with a reference for the caller; nullptr opens none.
  using TOpenWindow = std::function<IDispatch*(const TPageRequest&)>;

  // page: the control's own IUnknown, which tells its page from its frames.
  TWebBrowserEvents(IBrowserPeerClient& client, IUnknown* page, TOpenWindow openWindow);
  TWebBrowserEvents(const TWebBrowserEvents&) = delete;
  TWebBrowserEvents& operator=(const TWebBrowserEvents&) = delete;

  // The view is going: later events, which the control may still send while
  // it closes, are answered without reporting them.
  void Detach() { client_ = nullptr; }
  // Called when the page closes its own window (window.close()).
  std::function<void()> OnWindowClosing;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters,
                                   VARIANT*, EXCEPINFO*, UINT*) override;

 private:
  ~TWebBrowserEvents() = default;
  bool IsPage(const VARIANTARG& dispatch) const;
  void BeforeNavigate(VARIANTARG* arguments);
  void NavigateComplete(VARIANTARG* arguments);
  void NavigateError(VARIANTARG* arguments);
  void NewWindow(VARIANTARG* arguments);
  void FileDownload(VARIANTARG* arguments);

  ULONG references_ = 1;
  IBrowserPeerClient* client_;
  IUnknown* page_;
  TOpenWindow openWindow_;
  // The last address before-navigate let through: the one a download that
  // follows it is of (the control's download event names none).
  std::string lastAllowed_;
  std::string location_;
  // Counts the control's reports of a new window that the player's click or
  // key press started.
  std::uint64_t gestures_ = 0;
};
