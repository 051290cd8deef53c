/*
 * Plays a web engine for the control: page events raised by a test go to the client, whose answers
 * decide what is recorded. Peers join the factory's list when built and leave it when destroyed.
 * The factory must therefore outlive its peers.
 */
#include "tests/support/headless/FakeBrowser.h"

#include <algorithm>

FakeBrowserPeer::FakeBrowserPeer(FakeBrowserFactory& factory, IBrowserPeerClient& client,
                                 const TBrowserSettings& settings)
    : Settings(settings), factory_(factory), client_(client) {
  factory_.views_.push_back(this);
}

FakeBrowserPeer::~FakeBrowserPeer() {
  std::erase(factory_.views_, this);
}

bool FakeBrowserPeer::PageNavigates(const std::string& url) {
  bool cancel = false;
  client_.PeerBeforeNavigate(url, cancel);
  if (cancel) {
    return true;
  }
  // Set before the report, so a handler that reads LocationURL() already gets the new address; a
  // cancelled navigation leaves the old one.
  Location = url;
  client_.PeerNavigateComplete(url);
  return false;
}

void FakeBrowserPeer::PageFails(const std::string& url, std::int32_t status) {
  client_.PeerNavigateError(url, status);
}

void FakeBrowserPeer::PageTitle(const std::string& text) {
  client_.PeerTitleChange(text);
}

bool FakeBrowserPeer::PageOpensWindow(const std::string& url) {
  bool cancel = false;
  client_.PeerBeforeNavigate(url, cancel);
  // The control can refuse twice, as a navigation and as a new window; the second question is
  // skipped after a first refusal.
  if (!cancel) {
    client_.PeerNewWindow(Location, url, cancel);
  }
  if (!cancel) {
    factory_.OpenedWindows.push_back(url);
  }
  return cancel;
}

std::int32_t FakeBrowserPeer::PageShowsMessage(const std::string& text, unsigned type,
                                               int& result) {
  return client_.PeerShowMessage({.Text = text, .Caption = "127.0.0.1", .Type = type}, result);
}

std::unique_ptr<IBrowserPeer> FakeBrowserFactory::CreateBrowserPeer(
    IBrowserPeerClient& client, const TBrowserSettings& settings) {
  return std::make_unique<FakeBrowserPeer>(*this, client, settings);
}
