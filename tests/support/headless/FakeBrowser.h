#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/BrowserPeer.h"

// A web engine in memory for the headless backend. A view records what the
// control asks of it; tests play the page's part with the Page* calls, which
// report to the control as the real engine does.
class FakeBrowserPeer : public IBrowserPeer {
 public:
  FakeBrowserPeer(class FakeBrowserFactory& factory, IBrowserPeerClient& client,
                  const TBrowserSettings& settings);
  ~FakeBrowserPeer() override;

  void* NativeWidget() const override { return const_cast<FakeBrowserPeer*>(this); }
  bool Ready() const override { return IsReady; }
  void Navigate(const std::string& url) override {
    Calls.push_back("navigate " + url);
    Navigations.push_back(url);
  }
  void Refresh() override {
    Calls.push_back("refresh");
    ++Refreshes;
  }
  void Stop() override {
    Calls.push_back("stop");
    ++Stops;
    IsBusy = false;
  }
  bool Busy() const override { return IsBusy; }
  std::string LocationURL() const override { return Location; }
  void ApplySettings(const TBrowserSettings& settings) override {
    Calls.push_back("settings");
    Settings = settings;
  }
  void SetTargetHandle(THandle handle) override {
    Calls.push_back("target");
    TargetHandle = handle;
  }
  bool TranslateAccelerator(const TMsg& msg) override {
    Accelerators.push_back(msg);
    return TakesAccelerators;
  }

  // The view that was made not ready (FakeBrowserFactory::ViewsReadyAtOnce) is now.
  void BecomeReady();

  // The page navigates (itself, a frame, or a link): BeforeNavigate2 first;
  // not cancelled, the navigation completes. Returns whether it was cancelled.
  bool PageNavigates(const std::string& url);
  // The two halves of PageNavigates, for a navigation that takes its time:
  // BeforeNavigate2 alone (returns whether it was cancelled), and its completion.
  bool PageStartsNavigation(const std::string& url);
  void PageLoaded(const std::string& url);
  void PageFails(const std::string& url, std::int32_t status);
  void PageTitle(const std::string& text);
  // Returns whether the control cancelled the new window. gesture: the
  // player's click or key press the request answers, 0 for none.
  bool PageOpensWindow(const std::string& url, std::uint64_t gesture = 0);
  // Returns whether the control handed the download to the desktop's browser.
  bool PageDownloads(const std::string& url, std::uint64_t gesture = 0);
  void PageProcessGone(TWebProcessEnd reason);
  // The engine caught a key message of the page; returns whether the
  // application's key handling took it.
  bool PageKey(unsigned msg, std::uintptr_t key, std::intptr_t lParam = 0);
  // Returns the control's HResult; result receives its answer.
  std::int32_t PageShowsMessage(const std::string& text, unsigned type, int& result);

  bool IsReady = true;
  // Every operation in the order the view got it: "navigate <url>", "refresh",
  // "stop", "settings", "target".
  std::vector<std::string> Calls;
  std::vector<std::string> Navigations;
  int Refreshes = 0;
  int Stops = 0;
  bool IsBusy = false;
  std::string Location;
  TBrowserSettings Settings;
  // The settings the view was made with.
  const TBrowserSettings CreatedWith;
  THandle TargetHandle = 0;
  std::vector<TMsg> Accelerators;
  bool TakesAccelerators = true;

 private:
  FakeBrowserFactory& factory_;
  IBrowserPeerClient& client_;
};

class FakeBrowserFactory : public virtual IBrowserFactory {
 public:
  void SetDataFolder(const std::string& folder) override { DataFolder = folder; }
  std::unique_ptr<IBrowserPeer> CreateBrowserPeer(IBrowserPeerClient& client,
                                                  const TBrowserSettings& settings) override;
  // Counted at once; finished when the test says so.
  void ClearWebsiteData(std::function<void()> finished) override {
    ++Clears;
    PendingClears.push_back(std::move(finished));
  }
  void FinishClears();
  std::size_t PopupWindowCount() const override { return OpenedWindows.size(); }

  // The live views, oldest first.
  const std::vector<FakeBrowserPeer*>& Views() const { return views_; }
  FakeBrowserPeer* LastView() const { return views_.empty() ? nullptr : views_.back(); }

  std::string DataFolder;
  // False: views are made not ready, as an engine that makes its views
  // asynchronously does, until BecomeReady.
  bool ViewsReadyAtOnce = true;
  int Clears = 0;
  std::vector<std::function<void()>> PendingClears;
  // Windows opened because a page asked and nothing cancelled it, and still open.
  std::vector<std::string> OpenedWindows;
  // Downloads handed to the desktop's browser.
  std::vector<std::string> HandedDownloads;

 private:
  friend class FakeBrowserPeer;
  std::vector<FakeBrowserPeer*> views_;
};
