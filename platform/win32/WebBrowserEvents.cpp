#include "platform/win32/WebBrowserEvents.h"

#include "platform/win32/WinApi.h"

// After windows.h, which they rest on.
#include <exdisp.h>
#include <exdispid.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/Debug.h"
#include "platform/WebAddress.h"
#include "platform/win32/ComInterfaces.h"
#include "platform/win32/ComText.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Handles.h"

namespace {

bool StartsWithAsciiNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// Besides web pages, a view loads only the control's own pages and runs a
// page's script links; any other address would show the player's files or
// start a program of the system's (a mail client, a protocol's handler).
bool LoadsInTheView(std::string_view url) {
  constexpr std::array<std::string_view, 3> kOwnSchemes = {"about:", "res:", "javascript:"};
  return IsWebAddress(url) || std::ranges::any_of(kOwnSchemes, [&](std::string_view scheme) {
           return StartsWithAsciiNoCase(url, scheme);
         });
}

}  // namespace

TWebBrowserEvents::TWebBrowserEvents(IBrowserPeerClient& client, IUnknown* page,
                                     TOpenWindow openWindow)
    : client_(&client), page_(page), openWindow_(std::move(openWindow)) {}

HRESULT STDMETHODCALLTYPE TWebBrowserEvents::QueryInterface(REFIID iid, void** object) {
  auto* dispatch = static_cast<IDispatch*>(this);
  return QueryInterfaceFrom(
      {{IID_IUnknown, dispatch}, {IID_IDispatch, dispatch}, {DIID_DWebBrowserEvents2, dispatch}},
      iid, object);
}

ULONG STDMETHODCALLTYPE TWebBrowserEvents::AddRef() {
  return ++references_;
}

ULONG STDMETHODCALLTYPE TWebBrowserEvents::Release() {
  const ULONG left = --references_;
  if (left == 0) {
    delete this;
  }
  return left;
}

HRESULT STDMETHODCALLTYPE TWebBrowserEvents::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserEvents::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  *info = nullptr;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TWebBrowserEvents::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}

// The arguments come last first, as automation passes them.
HRESULT STDMETHODCALLTYPE TWebBrowserEvents::Invoke(DISPID member, REFIID, LCID, WORD,
                                                    DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                                                    UINT*) {
  if (client_ == nullptr || parameters == nullptr) {
    return S_OK;
  }
  VARIANTARG* arguments = parameters->rgvarg;
  const UINT count = parameters->cArgs;
  if (member == DISPID_BEFORENAVIGATE2 && count == 7) {
    BeforeNavigate(arguments);
  } else if (member == DISPID_NAVIGATECOMPLETE2 && count == 2) {
    NavigateComplete(arguments);
  } else if (member == DISPID_NAVIGATEERROR && count == 5) {
    NavigateError(arguments);
  } else if (member == DISPID_NEWWINDOW3 && count == 5) {
    NewWindow(arguments);
  } else if (member == DISPID_FILEDOWNLOAD && count == 2) {
    FileDownload(arguments);
  } else if (member == DISPID_TITLECHANGE && count == 1) {
    client_->PeerTitleChange(TextArgument(arguments[0]));
  } else if (member == DISPID_WINDOWCLOSING && OnWindowClosing) {
    OnWindowClosing();
  }
  return S_OK;
}

bool TWebBrowserEvents::IsPage(const VARIANTARG& dispatch) const {
  IDispatch* sender = dispatch.vt == VT_DISPATCH ? dispatch.pdispVal : nullptr;
  if (sender == nullptr) {
    return false;
  }
  TComPtr<IUnknown> identity;
  return SUCCEEDED(sender->QueryInterface(IID_IUnknown, identity.PutVoid())) &&
         identity.Get() == page_;
}

// BeforeNavigate2(pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel)
void TWebBrowserEvents::BeforeNavigate(VARIANTARG* arguments) {
  const std::string url = TextArgument(arguments[5]);
  bool cancel = false;
  client_->PeerBeforeNavigate(url, cancel);
  if (!cancel && !LoadsInTheView(url)) {
    dbgln_if(DebugArea::Browser, "navigation to ", UrlForLog(url), " refused: not a web address");
    cancel = true;
  }
  SetBoolArgument(arguments[0], cancel);
  if (!cancel) {
    lastAllowed_ = url;
  }
}

// NavigateComplete2(pDisp, URL)
void TWebBrowserEvents::NavigateComplete(VARIANTARG* arguments) {
  if (IsPage(arguments[1])) {
    location_ = TextArgument(arguments[0]);
    client_->PeerNavigateComplete(location_);
  }
}

// NavigateError(pDisp, URL, Frame, StatusCode, Cancel)
void TWebBrowserEvents::NavigateError(VARIANTARG* arguments) {
  if (IsPage(arguments[4])) {
    client_->PeerNavigateError(TextArgument(arguments[3]), IntegerArgument(arguments[1]));
  }
}

// NewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl). The control
// has already kept the windows that no click or key press started from
// reaching here unless it lets them through; its flags say which one a
// request was. Only the first window a click or key press opens counts as
// answering it.
void TWebBrowserEvents::NewWindow(VARIANTARG* arguments) {
  const auto flags = static_cast<DWORD>(IntegerArgument(arguments[2]));
  if ((flags & NWMF_USERINITED) != 0 && (flags & NWMF_FIRST) != 0) {
    ++gestures_;
  }
  const TPageRequest request{.Url = TextArgument(arguments[0]),
                             .Context = TextArgument(arguments[1]),
                             .Gesture = (flags & NWMF_USERINITED) != 0 ? gestures_ : 0};
  bool cancel = false;
  client_->PeerNewWindow(request, cancel);
  IDispatch* window = nullptr;
  if (!cancel && openWindow_) {
    window = openWindow_(request);
  }
  // The control opens no window of its own: a granted one opens in a window
  // of ours, which shares the session.
  if (window != nullptr && arguments[4].vt == (VT_BYREF | VT_DISPATCH) &&
      arguments[4].ppdispVal != nullptr) {
    *arguments[4].ppdispVal = window;
  } else {
    cancel = true;
    if (window != nullptr) {
      window->Release();
    }
  }
  SetBoolArgument(arguments[3], cancel);
}

// FileDownload(ActiveDocument, Cancel): the control never writes a download
// itself. It reports only those that the player started (its download
// restriction holds back the rest), so one reaching here answers a click.
void TWebBrowserEvents::FileDownload(VARIANTARG* arguments) {
  if (BoolArgument(arguments[1])) {
    return;
  }
  SetBoolArgument(arguments[0], true);
  if (client_->PeerDownload({.Url = lastAllowed_, .Context = location_, .Gesture = ++gestures_})) {
    ShellExecuteW(nullptr, L"open", WideFromUtf8(lastAllowed_).c_str(), nullptr, nullptr,
                  SW_SHOWNORMAL);
  }
}
