/*
 * Plays the owner of a browser view in tests: it appends reports such as navigations, titles and
 * messages to vectors in the order they arrive, and answers the view from fields that a test can
 * change. A test reads the vectors while or after the view runs.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/BrowserPeer.h"
#include "platform/Messages.h"

namespace wgqb::browsertest {

// Records what a web engine reports, and answers as a test tells it to.
class RecordingBrowserClient : public IBrowserPeerClient {
 public:
  struct NavigateError {
    std::string Url;
    std::int32_t Status = 0;
  };
  struct NewWindow {
    std::string Context;
    std::string Url;
    std::uint64_t Gesture = 0;
  };

  // Cancels a navigation whose URL it returns true for.
  std::function<bool(const std::string&)> CancelNavigation = [](const std::string& url) {
    return url.starts_with("client:");
  };
  // Runs inside the BeforeNavigate2 handler, after the decision.
  std::function<void(const std::string&)> OnBeforeNavigate;
  bool CancelNewWindow = false;
  // When true, a message is answered with Cancel; when false, it is recorded but reported as not
  // handled.
  bool SuppressMessages = true;

  std::vector<std::string> BeforeNavigate;
  std::vector<std::string> Completed;
  std::vector<NavigateError> Errors;
  std::vector<std::string> Titles;
  std::vector<NewWindow> NewWindows;
  std::vector<TPageMessage> Messages;
  std::vector<TPageRequest> Downloads;
  std::vector<TWebProcessEnd> ProcessEnds;

  bool SawBeforeNavigate(const std::string& url) const {
    return std::find(BeforeNavigate.begin(), BeforeNavigate.end(), url) != BeforeNavigate.end();
  }
  bool SawTitle(const std::string& title) const {
    return std::find(Titles.begin(), Titles.end(), title) != Titles.end();
  }
  // Empties the records only; the answers and the hook stay as the test set them.
  void Clear() {
    BeforeNavigate.clear();
    Completed.clear();
    Errors.clear();
    Titles.clear();
    NewWindows.clear();
    Messages.clear();
    Downloads.clear();
    ProcessEnds.clear();
  }

  // This engine makes its views at once, and its keys reach the application's
  // windows before the view: neither report comes.
  void PeerReady() override {}
  void PeerBeforeNavigate(const std::string& url, bool& cancel) override {
    BeforeNavigate.push_back(url);
    // The check for an empty function comes first, since calling an empty std::function throws.
    cancel = CancelNavigation && CancelNavigation(url);
    // The address is recorded and cancel is set by now, so the hook may read the records or start
    // another navigation without changing this decision.
    if (OnBeforeNavigate) {
      OnBeforeNavigate(url);
    }
  }
  void PeerNavigateComplete(const std::string& url) override { Completed.push_back(url); }
  void PeerNavigateError(const std::string& url, std::int32_t status) override {
    Errors.push_back({url, status});
  }
  void PeerTitleChange(const std::string& text) override { Titles.push_back(text); }
  void PeerNewWindow(const TPageRequest& request, bool& cancel) override {
    NewWindows.push_back({request.Context, request.Url, request.Gesture});
    cancel = CancelNewWindow;
  }
  bool PeerDownload(const TPageRequest& request) override {
    Downloads.push_back(request);
    return false;
  }
  void PeerProcessGone(TWebProcessEnd reason) override { ProcessEnds.push_back(reason); }
  bool PeerKey(unsigned, std::uintptr_t, std::intptr_t) override { return false; }
  std::int32_t PeerShowMessage(const TPageMessage& message, int& result) override {
    Messages.push_back(message);
    if (!SuppressMessages) {
      // Leaves result untouched, so the caller must not take an answer from it in this case.
      return HResult::False;
    }
    result = MsgBox::IdCancel;
    return HResult::Ok;
  }
};

}  // namespace wgqb::browsertest
