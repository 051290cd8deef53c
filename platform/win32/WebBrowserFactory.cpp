/*
 * Makes the browser views, keeps the popup windows their pages open and clears the web cache in
 * the background. A hidden parking window ties this together: it is the first parent of new views,
 * and its messages bring finished clearings and closed popups back to the thread that owns it.
 * Completion callbacks therefore run only while that thread's message loop does.
 */
#include "platform/win32/WebBrowserFactory.h"

#include <algorithm>

#include "platform/win32/BrowserFeatures.h"
#include "platform/win32/InternetCache.h"
#include "platform/win32/WebBrowserControl.h"
#include "platform/win32/WebBrowserPopup.h"

namespace {

// Posted to the parking window when a clearing has ended.
constexpr UINT kClearedMessage = WM_APP + 1;

HWND CreateParkingWindow(WNDPROC procedure) {
  constexpr wchar_t kWindowClass[] = L"WgqbWebBrowserParking";
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
  // Without WS_VISIBLE and with no size, it keeps the views parked under it off the screen.
  return CreateWindowExW(0, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

TWebBrowserFactory::TWebBrowserFactory() : parking_(CreateParkingWindow(&ParkingProc)) {
  SetWindowLongPtrW(parking_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetBrowserFeaturesForProgram();
}

// The clearing thread uses this object and parking_, so it is joined first. Popups go while their
// parking window still exists.
TWebBrowserFactory::~TWebBrowserFactory() {
  if (clearing_.joinable()) {
    clearing_.join();
  }
  popups_.clear();
  SetWindowLongPtrW(parking_, GWLP_USERDATA, 0);
  DestroyWindow(parking_);
}

std::unique_ptr<IBrowserPeer> TWebBrowserFactory::CreateBrowserPeer(
    IBrowserPeerClient& client, const TBrowserSettings& settings) {
  // The callback captures this, so the factory must outlive the views it makes.
  return std::make_unique<TWebBrowserControl>(parking_, client, settings,
                                              [this](const TPageRequest&) { return OpenPopup(); });
}

std::size_t TWebBrowserFactory::PopupWindowCount() const {
  return static_cast<std::size_t>(
      std::ranges::count_if(popups_, [](const auto& popup) { return popup->Open(); }));
}

// A popup that gives no dispatch is destroyed on return, and the null result makes the event sink
// cancel the page's request.
IDispatch* TWebBrowserFactory::OpenPopup() {
  auto popup = std::make_unique<TWebBrowserPopup>(parking_);
  IDispatch* dispatch = popup->Open() ? popup->Dispatch() : nullptr;
  if (dispatch != nullptr) {
    popups_.push_back(std::move(popup));
  }
  return dispatch;
}

// One clearing at a time, on a thread of its own.
void TWebBrowserFactory::ClearWebsiteData(std::function<void()> finished) {
  // Blocks the caller until the previous clearing ends; assigning to a thread that is still
  // joinable would terminate the program.
  if (clearing_.joinable()) {
    clearing_.join();
  }
  clearing_ = std::thread([this, finished = std::move(finished)]() mutable {
    ClearInternetCache();
    {
      const std::lock_guard lock(clearedMutex_);
      cleared_.push_back(std::move(finished));
    }
    PostMessageW(parking_, kClearedMessage, 0, 0);
  });
}

void TWebBrowserFactory::RunFinishedClearings() {
  std::vector<std::function<void()>> finished;
  {
    const std::lock_guard lock(clearedMutex_);
    // Taken under the lock but run outside it, so a callback may start another clearing. If two
    // clearings end before the loop runs, the first message runs both callbacks and the second
    // finds an empty list.
    finished.swap(cleared_);
  }
  for (const std::function<void()>& done : finished) {
    if (done) {
      done();
    }
  }
}

LRESULT CALLBACK TWebBrowserFactory::ParkingProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  auto* factory = reinterpret_cast<TWebBrowserFactory*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == kClearedMessage && factory != nullptr) {
    factory->RunFinishedClearings();
    return 0;
  }
  if (message == kPopupClosedMessage && factory != nullptr) {
    // Drops every popup no longer open, so one message can cover several closings.
    std::erase_if(factory->popups_, [](const auto& popup) { return !popup->Open(); });
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
