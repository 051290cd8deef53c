/*
 * Runs the announcement loop on a worker thread: wait on the stop event, fetch and parse the feed,
 * then hand the result to the GUI thread. FPopupData carries the announcement from FetchPopupFeed
 * to ShowPopup, which runs only after a fetch that found one. The popup window is made, replaced
 * and freed inside Synchronize calls only.
 */
#include "popup/uPopupManager.h"

#include <new>
#include <system_error>

#include "core/uPublicUnit.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/http/HttpClient.h"
#include "popup/PopupHistory.h"

namespace {

constexpr std::size_t kFeedSizeLimit = 1024 * 1024;

// A server that sends nothing for 10 s is given up.
THttpLimits FeedLimits() {
  THttpLimits limits;
  limits.StallTimeout = std::chrono::seconds(10);
  return limits;
}

// Turns a failed allocation or mutex set-up into null, so that the constructor does not throw and
// Execute can end quietly.
std::unique_ptr<TStopEvent> NewStopEvent() {
  try {
    return std::make_unique<TStopEvent>();
  } catch (const std::bad_alloc& error) {
    dbgln_if(DebugArea::Popup, "no announcements: no stop event: ", error.what());
  } catch (const std::system_error& error) {
    dbgln_if(DebugArea::Popup, "no announcements: no stop event: ", error.what());
  }
  return nullptr;
}

}  // namespace

TPopupServices TPopupServices::Launcher(
    std::function<std::unique_ptr<IPopupWindow>()> newPopupWindow) {
  // A failure shows as failed fetches.
  HttpClientStartUp();
  return {
      .Fetch =
          [](const std::string& url) { return HttpGetToMemory(url, kFeedSizeLimit, FeedLimits()); },
      .Now = TLocalDateTime::Now,
      .IsForegroundFullScreen = ::IsForegroundFullScreen,
      .NewPopupWindow = std::move(newPopupWindow),
      .Wait = [](TStopEvent& event,
                 std::chrono::milliseconds timeout) { return event.WaitFor(timeout); },
  };
}

TPopupManager::TPopupManager(std::string feedUrl, std::string iniFileName, TPopupServices services)
    : FCloseEvent(NewStopEvent()),
      FIniFileName(std::move(iniFileName)),
      FFeedUrl(std::move(feedUrl)),
      FServices(std::move(services)) {
  SetFreeOnTerminate(true);
}

TPopupManager::~TPopupManager() = default;

void TPopupManager::Terminate() {
  // A set made during a fetch is kept by the event and ends the loop at the next wait.
  if (FCloseEvent) {
    FCloseEvent->Set();
  }
}

void TPopupManager::Execute() {
  if (!FCloseEvent) {
    return;
  }
  for (;;) {
    // The wait starts after the previous round's work: a fetch of 3 s without a popup puts the
    // next one 53 s after its start.
    const auto timeout = FIsFirstRun ? FirstWait : LaterWait;
    FIsFirstRun = false;
    if (FServices.Wait(*FCloseEvent, timeout)) {
      break;
    }
    if (FetchPopupFeed()) {
      // A window that cannot be made is no reason to stop announcing.
      Synchronize([this] { RunGuarded([this] { ShowPopup(); }); });
    }
  }
  // Must come before the worker ends: the destructor would otherwise free the window outside the
  // GUI thread.
  Synchronize([this] { FreePopup(); });
}

bool TPopupManager::FetchPopupFeed() {
  FPopupData = {};
  const std::optional<std::string> body = FServices.Fetch(FFeedUrl);
  if (!body) {
    dbgln_if(DebugArea::Popup, "cannot fetch the feed ", UrlForLog(FFeedUrl));
    return false;
  }
  // The history is read anew each time, so ids recorded since the last fetch are skipped.
  const std::optional<TPopupData> due =
      ParsePopupFeed(*body, FServices.Now(), ReadPopupHistory(FIniFileName));
  if (!due) {
    return false;
  }
  FPopupData = *due;
  return true;
}

// The announcement is not recorded while a full-screen window keeps it back,
// so the next fetch offers it again.
void TPopupManager::ShowPopup() {
  if (FServices.IsForegroundFullScreen()) {
    return;
  }
  // Assignment alone would make the new window while the old one still exists.
  FFormWebPopup.reset();
  FFormWebPopup = FServices.NewPopupWindow();
  FFormWebPopup->InitPopupParam(FPopupData.PopupUrl, FPopupData.PopupId, FPopupData.PopupDelay,
                                FPopupData.PopupWidth, FPopupData.PopupHeight);
}

void TPopupManager::FreePopup() {
  FFormWebPopup.reset();
}
