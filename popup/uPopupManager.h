#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Thread.h"
#include "popup/PopupFeed.h"
#include "popup/StopEvent.h"

// An announcement window as the scheduler drives it. Destroying the object
// frees the window; both happen on the GUI thread.
class IPopupWindow {
 public:
  virtual ~IPopupWindow() = default;
  // Starts loading the page and shows the window once it has loaded.
  virtual void InitPopupParam(const std::string& APopupUrl, std::int32_t APopupId,
                              std::int32_t ADelay, std::int32_t AWidth, std::int32_t AHeight) = 0;
};

// What the scheduler reaches outside itself; tests stand in for each.
struct TPopupServices {
  // The feed's body; nothing when the transfer fails. On the worker thread.
  std::function<std::optional<std::string>(const std::string& url)> Fetch;
  std::function<TLocalDateTime()> Now;
  // On the GUI thread.
  std::function<bool()> IsForegroundFullScreen;
  std::function<std::unique_ptr<IPopupWindow>()> NewPopupWindow;
  // Waits for the stop event at most `timeout`; true when it was set.
  std::function<bool(TStopEvent& event, std::chrono::milliseconds timeout)> Wait;

  // The network, the clock and the desktop of the running launcher. Call it
  // on the GUI thread: it also sets up the HTTP library.
  static TPopupServices Launcher(std::function<std::unique_ptr<IPopupWindow>()> newPopupWindow);
};

// The announcement scheduler: a worker that fetches the feed 5 s after its
// start and then 50 s after each fetch, and has a popup window show the first
// announcement that is due and not yet shown, unless a full-screen window is
// in front. One popup window at a time: a new announcement replaces the
// previous window. Create it with TThread::Create; it frees itself once
// stopped.
class TPopupManager : public TThread {
 public:
  static constexpr std::chrono::milliseconds FirstWait{5000};
  static constexpr std::chrono::milliseconds LaterWait{50000};

  // iniFileName holds the history of the announcements already shown.
  TPopupManager(std::string feedUrl, std::string iniFileName, TPopupServices services);
  ~TPopupManager() override;

  // Stops the worker: a wait ends at once, a fetch under way is finished
  // first (with its popup). Any thread; never waits.
  void Terminate();

 protected:
  void Execute() override;

 private:
  bool FetchPopupFeed();
  void ShowPopup();
  void FreePopup();

  TPopupData FPopupData;
  bool FIsFirstRun = true;
  // Empty when it could not be made: the worker then ends at once.
  std::unique_ptr<TStopEvent> FCloseEvent;
  std::unique_ptr<IPopupWindow> FFormWebPopup;
  std::string FIniFileName;
  std::string FFeedUrl;
  TPopupServices FServices;
};
