#include "platform/win32/WebBrowserSite.h"

#include <cctype>

#include "platform/Messages.h"
#include "platform/win32/ComInterfaces.h"
#include "platform/win32/ComText.h"

TWebBrowserSite::TWebBrowserSite(HWND window, IBrowserPeerClient& client,
                                 const TBrowserSettings& settings)
    : window_(window), client_(&client), settings_(&settings) {}

void TWebBrowserSite::Detach() {
  client_ = nullptr;
  settings_ = nullptr;
}

// The system library of interface ids lacks IDocHostShowUI's; the header has it.
HRESULT STDMETHODCALLTYPE TWebBrowserSite::QueryInterface(REFIID iid, void** object) {
  auto* clientSite = static_cast<IOleClientSite*>(this);
  auto* inPlaceSite = static_cast<IOleInPlaceSite*>(this);
  auto* frame = static_cast<IOleInPlaceFrame*>(this);
  return QueryInterfaceFrom({{IID_IUnknown, clientSite},
                             {IID_IOleClientSite, clientSite},
                             {IID_IOleWindow, inPlaceSite},
                             {IID_IOleInPlaceSite, inPlaceSite},
                             {IID_IOleInPlaceUIWindow, frame},
                             {IID_IOleInPlaceFrame, frame},
                             {IID_IDocHostUIHandler, static_cast<IDocHostUIHandler*>(this)},
                             {__uuidof(IDocHostShowUI), static_cast<IDocHostShowUI*>(this)}},
                            iid, object);
}

ULONG STDMETHODCALLTYPE TWebBrowserSite::AddRef() {
  return ++references_;
}

ULONG STDMETHODCALLTYPE TWebBrowserSite::Release() {
  const ULONG left = --references_;
  if (left == 0) {
    delete this;
  }
  return left;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::SaveObject() {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::GetContainer(IOleContainer** container) {
  *container = nullptr;
  return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::ShowObject() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::OnShowWindow(BOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::RequestNewObjectLayout() {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::GetWindow(HWND* window) {
  *window = window_;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::ContextSensitiveHelp(BOOL) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::CanInPlaceActivate() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::OnInPlaceActivate() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::OnUIActivate() {
  return S_OK;
}

// The control fills the view's window; the frame is the site itself.
HRESULT STDMETHODCALLTYPE TWebBrowserSite::GetWindowContext(IOleInPlaceFrame** frame,
                                                            IOleInPlaceUIWindow** document,
                                                            LPRECT position, LPRECT clip,
                                                            LPOLEINPLACEFRAMEINFO info) {
  *frame = static_cast<IOleInPlaceFrame*>(this);
  AddRef();
  *document = nullptr;
  GetClientRect(window_, position);
  *clip = *position;
  info->fMDIApp = FALSE;
  info->hwndFrame = GetAncestor(window_, GA_ROOT);
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::Scroll(SIZE) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::OnUIDeactivate(BOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::OnInPlaceDeactivate() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::DiscardUndoState() {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::DeactivateAndUndo() {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::OnPosRectChange(LPCRECT) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::GetBorder(LPRECT) {
  return INPLACE_E_NOTOOLSPACE;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::RequestBorderSpace(LPCBORDERWIDTHS) {
  return INPLACE_E_NOTOOLSPACE;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::SetBorderSpace(LPCBORDERWIDTHS) {
  return OLE_E_INVALIDRECT;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::SetMenu(HMENU, HOLEMENU, HWND) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::RemoveMenus(HMENU) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::SetStatusText(LPCOLESTR) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::EnableModeless(BOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::TranslateAccelerator(LPMSG, WORD) {
  return S_FALSE;
}

// The menu is shown unless the settings disable every one.
HRESULT STDMETHODCALLTYPE TWebBrowserSite::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) {
  return settings_ == nullptr || settings_->DisabledPopupMenus.rcmAll ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::GetHostInfo(DOCHOSTUIINFO* info) {
  info->dwFlags = 0;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  if (settings_ == nullptr) {
    return S_OK;
  }
  const TUserInterfaceOptions& options = settings_->UserInterfaceOptions;
  const std::pair<bool, DWORD> flags[] = {
      {options.DisableTextSelect, DOCHOSTUIFLAG_DIALOG},
      {options.DisableHelpMenu, DOCHOSTUIFLAG_DISABLE_HELP_MENU},
      {options.DontUse3DBorders, DOCHOSTUIFLAG_NO3DBORDER},
      {options.DontUseScrollBars, DOCHOSTUIFLAG_SCROLL_NO},
      {options.EnablesFormsAutoComplete, DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE},
      {options.EnableThemes, DOCHOSTUIFLAG_THEME},
  };
  for (const auto& [on, flag] : flags) {
    if (on) {
      info->dwFlags |= flag;
    }
  }
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::ShowUI(DWORD, IOleInPlaceActiveObject*,
                                                  IOleCommandTarget*, IOleInPlaceFrame*,
                                                  IOleInPlaceUIWindow*) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::HideUI() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::UpdateUI() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::OnDocWindowActivate(BOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::OnFrameWindowActivate(BOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) {
  return S_OK;
}

// Ctrl with a letter of the settings' list does nothing in the page.
HRESULT STDMETHODCALLTYPE TWebBrowserSite::TranslateAccelerator(LPMSG message, const GUID*, DWORD) {
  if (settings_ == nullptr || message == nullptr || message->message != WM_KEYDOWN ||
      (GetKeyState(VK_CONTROL) & 0x8000) == 0) {
    return S_FALSE;
  }
  for (const char letter : settings_->DisableCtrlShortcuts) {
    if (message->wParam == static_cast<WPARAM>(std::toupper(static_cast<unsigned char>(letter)))) {
      return S_OK;
    }
  }
  return S_FALSE;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::GetOptionKeyPath(LPOLESTR* key, DWORD) {
  *key = nullptr;
  return S_FALSE;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::GetDropTarget(IDropTarget*, IDropTarget** target) {
  *target = nullptr;
  return E_NOTIMPL;
}

// Pages get no window.external object of the launcher's.
HRESULT STDMETHODCALLTYPE TWebBrowserSite::GetExternal(IDispatch** external) {
  *external = nullptr;
  return S_FALSE;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) {
  *translated = nullptr;
  return S_FALSE;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::FilterDataObject(IDataObject*, IDataObject** filtered) {
  *filtered = nullptr;
  return S_FALSE;
}

// The client answers the page's box or leaves it to the control (S_FALSE).
HRESULT STDMETHODCALLTYPE TWebBrowserSite::ShowMessage(HWND, LPOLESTR text, LPOLESTR caption,
                                                       DWORD type, LPOLESTR, DWORD,
                                                       LRESULT* result) {
  if (client_ == nullptr) {
    *result = MsgBox::IdCancel;
    return S_OK;
  }
  int answer = MsgBox::IdCancel;
  const TPageMessage message{
      .Text = Utf8FromBstr(text), .Caption = Utf8FromBstr(caption), .Type = type};
  if (client_->PeerShowMessage(message, answer) != HResult::Ok) {
    return S_FALSE;
  }
  *result = answer;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TWebBrowserSite::ShowHelp(HWND, LPOLESTR, UINT, DWORD, POINT,
                                                    IDispatch*) {
  return S_OK;
}
