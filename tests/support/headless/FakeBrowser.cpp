/*
 * Turns a test's Page* calls into the notifications a control receives from a web engine, and
 * passes the control's answers back. Each view adds itself to its factory's list when made and
 * leaves it when destroyed, so the factory must outlive its views. Accepted popups and handed-over
 * downloads are recorded in the factory, where they remain after the view is gone.
 */
#include "tests/support/headless/FakeBrowser.h"

#include <algorithm>
#include <utility>

FakeBrowserPeer::FakeBrowserPeer(FakeBrowserFactory& factory, IBrowserPeerClient& client,
                                 const TBrowserSettings& settings)
    : IsReady(factory.ViewsReadyAtOnce),
      Settings(settings),
      CreatedWith(settings),
      factory_(factory),
      client_(client) {
  factory_.views_.push_back(this);
}

void FakeBrowserPeer::BecomeReady() {
  // The flag is set before the report, so a client that asks Ready() from inside PeerReady gets
  // true.
  IsReady = true;
  client_.PeerReady();
}

FakeBrowserPeer::~FakeBrowserPeer() {
  std::erase(factory_.views_, this);
}

bool FakeBrowserPeer::PageNavigates(const std::string& url) {
  // A cancelled navigation stops here: Location keeps the old address and no completion is
  // reported.
  if (PageStartsNavigation(url)) {
    return true;
  }
  PageLoaded(url);
  return false;
}

bool FakeBrowserPeer::PageStartsNavigation(const std::string& url) {
  bool cancel = false;
  client_.PeerBeforeNavigate(url, cancel);
  return cancel;
}

void FakeBrowserPeer::PageLoaded(const std::string& url) {
  Location = url;
  client_.PeerNavigateComplete(url);
}

void FakeBrowserPeer::PageFails(const std::string& url, std::int32_t status) {
  client_.PeerNavigateError(url, status);
}

void FakeBrowserPeer::PageTitle(const std::string& text) {
  client_.PeerTitleChange(text);
}

// The request has to pass two questions, first as a navigation and then as a new window. A cancel
// at the first skips the second, and the address is recorded only if neither cancels. Location
// stays as it was, since the opening page does not move.
bool FakeBrowserPeer::PageOpensWindow(const std::string& url, std::uint64_t gesture) {
  bool cancel = false;
  client_.PeerBeforeNavigate(url, cancel);
  if (!cancel) {
    client_.PeerNewWindow({.Url = url, .Context = Location, .Gesture = gesture}, cancel);
  }
  if (!cancel) {
    factory_.OpenedWindows.push_back(url);
  }
  return cancel;
}

bool FakeBrowserPeer::PageDownloads(const std::string& url, std::uint64_t gesture) {
  const bool handed = client_.PeerDownload({.Url = url, .Context = Location, .Gesture = gesture});
  if (handed) {
    factory_.HandedDownloads.push_back(url);
  }
  return handed;
}

void FakeBrowserPeer::PageProcessGone(TWebProcessEnd reason) {
  client_.PeerProcessGone(reason);
}

bool FakeBrowserPeer::PageKey(unsigned msg, std::uintptr_t key, std::intptr_t lParam) {
  return client_.PeerKey(msg, key, lParam);
}

std::int32_t FakeBrowserPeer::PageShowsMessage(const std::string& text, unsigned type,
                                               int& result) {
  return client_.PeerShowMessage({.Text = text, .Caption = "127.0.0.1", .Type = type}, result);
}

void FakeBrowserFactory::FinishClears() {
  // The list is emptied before the callbacks run. A callback that asks for another clear adds it
  // to the fresh list, where it waits for the next FinishClears instead of changing the list being
  // walked.
  for (auto& finished : std::exchange(PendingClears, {})) {
    finished();
  }
}

std::unique_ptr<IBrowserPeer> FakeBrowserFactory::CreateBrowserPeer(
    IBrowserPeerClient& client, const TBrowserSettings& settings) {
  return std::make_unique<FakeBrowserPeer>(*this, client, settings);
}
