/*
 * Hosts the system's web browser control in a child window and drives it through its COM
 * interfaces. The constructor makes the window, then the site, then activates the object in place;
 * events and settings are connected only if that worked. A set browser_ marks a usable control,
 * and the calls meant for the page do nothing or give an empty answer without it. The window finds
 * its object through GWLP_USERDATA, which the destructor clears before the window goes.
 */
#include "platform/win32/WebBrowserControl.h"

#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <ocidl.h>

#include "platform/Debug.h"
#include "platform/win32/ComText.h"

namespace {

constexpr wchar_t kWindowClass[] = L"WgqbWebBrowser";

// Posted to the view's window by its constructor.
constexpr UINT kReadyMessage = WM_APP + 1;

void RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // Registered once per process; later calls fail as already done.
  RegisterClassExW(&windowClass);
}

}  // namespace

TWebBrowserControl::TWebBrowserControl(HWND parking, IBrowserPeerClient& client,
                                       const TBrowserSettings& settings,
                                       TWebBrowserEvents::TOpenWindow openWindow)
    : client_(&client), settings_(settings) {
  RegisterWindowClass(&WindowProc);
  // Created one pixel square; a later resize reaches the control through WM_SIZE and FitToWindow.
  window_ = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 1,
                            1, parking, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) {
    dbgln_if(DebugArea::Browser, "the web view's window failed: ", GetLastError());
    return;
  }
  // Stored only once creation has returned, so messages sent during it find a null pointer and get
  // the default handling.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  site_.Adopt(new TWebBrowserSite(window_, client, settings_));
  // The ready message is posted even when activation fails; only a missing window leaves the view
  // without it.
  if (Activate()) {
    Connect(std::move(openWindow), client);
    ApplySettings(settings);
  }
  // The control reports the first navigation of its host from inside
  // Navigate, every later one from the message loop. Held until the loop runs,
  // the launcher's first navigation reaches its handlers as the others do,
  // and not in the middle of the window's creation that asked for it (where a
  // play address would open the game window before the login window is shown).
  PostMessageW(window_, kReadyMessage, 0, 0);
}

void TWebBrowserControl::BecomeReady() {
  // Set before the call, so a client that asks Ready() from inside PeerReady gets true.
  ready_ = true;
  client_->PeerReady();
}

// Events are cut off first, so nothing the control sends while closing reaches the client. The
// object is closed before it loses its client site, and the window it sits in goes last. Each
// pointer is tested because construction may have stopped early.
TWebBrowserControl::~TWebBrowserControl() {
  if (connection_) {
    connection_->Unadvise(cookie_);
  }
  if (events_) {
    events_->Detach();
  }
  if (site_) {
    site_->Detach();
  }
  if (object_) {
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
  }
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

// Each step runs only if those before it succeeded, so result ends up holding the first failure.
// The site must be set before the verb, since in-place activation asks it for the hosting window.
bool TWebBrowserControl::Activate() {
  HRESULT result = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                    object_.PutVoid());
  if (SUCCEEDED(result)) {
    result = object_->SetClientSite(static_cast<IOleClientSite*>(site_.Get()));
  }
  RECT bounds{};
  GetClientRect(window_, &bounds);
  if (SUCCEEDED(result)) {
    result = object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr,
                             static_cast<IOleClientSite*>(site_.Get()), 0, window_, &bounds);
  }
  if (SUCCEEDED(result)) {
    result = object_->QueryInterface(IID_IWebBrowser2, browser_.PutVoid());
  }
  if (FAILED(result)) {
    dbgln_if(DebugArea::Browser,
             "the web browser control failed: ", static_cast<unsigned long>(result));
    // An empty browser_ is what makes Usable() false; object_ may still be set, and the destructor
    // closes it.
    browser_.Adopt(nullptr);
    return false;
  }
  return true;
}

void TWebBrowserControl::Connect(TWebBrowserEvents::TOpenWindow openWindow,
                                 IBrowserPeerClient& client) {
  TComPtr<IUnknown> identity;
  TComPtr<IConnectionPointContainer> container;
  // COM gives an object one IUnknown pointer however it is asked, so the sink can compare a
  // sender's with this one to tell the page from a frame.
  browser_->QueryInterface(IID_IUnknown, identity.PutVoid());
  events_.Adopt(new TWebBrowserEvents(client, identity.Get(), std::move(openWindow)));
  if (FAILED(browser_->QueryInterface(IID_IConnectionPointContainer, container.PutVoid())) ||
      FAILED(container->FindConnectionPoint(
          DIID_DWebBrowserEvents2, reinterpret_cast<IConnectionPoint**>(connection_.PutVoid()))) ||
      FAILED(connection_->Advise(static_cast<IDispatch*>(events_.Get()), &cookie_))) {
    // Failure is only logged: the control can still navigate, but the client hears none of its
    // events.
    dbgln_if(DebugArea::Browser, "the web browser control's events are not reachable");
  }
}

// Null without a usable control; otherwise the reference that QueryInterface adds passes to the
// caller.
IDispatch* TWebBrowserControl::Dispatch() const {
  IDispatch* dispatch = nullptr;
  if (browser_) {
    browser_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  }
  return dispatch;
}

LRESULT CALLBACK TWebBrowserControl::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
  auto* control = reinterpret_cast<TWebBrowserControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_SIZE && control != nullptr) {
    control->FitToWindow();
  }
  if (message == kReadyMessage && control != nullptr) {
    control->BecomeReady();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void TWebBrowserControl::FitToWindow() const {
  TComPtr<IOleInPlaceObject> inPlace;
  if (object_ && SUCCEEDED(object_->QueryInterface(IID_IOleInPlaceObject, inPlace.PutVoid()))) {
    RECT bounds{};
    GetClientRect(window_, &bounds);
    // Position and clip rectangle are the same, so a client area of 800 by 600 is filled from (0,
    // 0) to (800, 600).
    inPlace->SetObjectRects(&bounds, &bounds);
  }
}

// An address given without a usable control is dropped, not kept for later.
void TWebBrowserControl::Navigate(const std::string& url) {
  if (browser_) {
    const TBstr address(url);
    browser_->Navigate(address.Get(), nullptr, nullptr, nullptr, nullptr);
  }
}

void TWebBrowserControl::Refresh() {
  if (browser_) {
    browser_->Refresh();
  }
}

void TWebBrowserControl::Stop() {
  if (browser_) {
    browser_->Stop();
  }
}

bool TWebBrowserControl::Busy() const {
  VARIANT_BOOL busy = VARIANT_FALSE;
  // A failed query counts as not busy. VARIANT_TRUE is -1, hence the comparison with
  // VARIANT_FALSE.
  return browser_ && SUCCEEDED(browser_->get_Busy(&busy)) && busy != VARIANT_FALSE;
}

std::string TWebBrowserControl::LocationURL() const {
  BSTR location = nullptr;
  if (!browser_ || FAILED(browser_->get_LocationURL(&location))) {
    return {};
  }
  std::string text = Utf8FromBstr(location);
  // The getter hands its string over to the caller, so it is freed here once the text is copied.
  SysFreeString(location);
  return text;
}

// The host flags are read by the control at each document it loads.
void TWebBrowserControl::ApplySettings(const TBrowserSettings& settings) {
  settings_ = settings;
  if (browser_) {
    // Silent is a property of the control itself, so it is passed on at once.
    browser_->put_Silent(settings.Silent ? VARIANT_TRUE : VARIANT_FALSE);
  }
}

// The page's windows are the control's own children, so key messages are
// addressed to them already.
void TWebBrowserControl::SetTargetHandle(THandle) {}

bool TWebBrowserControl::TranslateAccelerator(const TMsg& msg) {
  TComPtr<IOleInPlaceActiveObject> active;
  if (!browser_ ||
      FAILED(browser_->QueryInterface(IID_IOleInPlaceActiveObject, active.PutVoid()))) {
    return false;
  }
  MSG message{};
  message.hwnd = reinterpret_cast<HWND>(msg.Handle);
  message.message = msg.Message;
  message.wParam = msg.WParam;
  message.lParam = msg.LParam;
  // S_OK means that the control took the key. S_FALSE, for a key it did not take, is a success
  // code too, so SUCCEEDED would not tell them apart.
  return active->TranslateAccelerator(&message) == S_OK;
}
