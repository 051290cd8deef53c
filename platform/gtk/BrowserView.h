#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/BrowserPeer.h"
#include "platform/gtk/BrowserObject.h"
#include "platform/gtk/GtkHandles.h"

// One WebKitGTK view in the shared session, reporting its page's navigations,
// errors, title, new-window requests and script dialogs to its client.
class TGtkBrowserView : public IBrowserPeer {
 public:
  TGtkBrowserView(IBrowserPeerClient& client, const TBrowserSettings& settings);
  ~TGtkBrowserView() override;
  TGtkBrowserView(const TGtkBrowserView&) = delete;
  TGtkBrowserView& operator=(const TGtkBrowserView&) = delete;

  // The view's owner, when the view is one of ours and not a page's own window.
  static TGtkBrowserView* Of(WebKitWebView* view);

  void* NativeWidget() const override { return view_.get(); }
  // The view is made at once.
  bool Ready() const override { return true; }
  WebKitWebView* View() const { return view_.get(); }

  void Navigate(const std::string& url) override;
  void Refresh() override;
  void Stop() override;
  bool Busy() const override;
  std::string LocationURL() const override;
  void ApplySettings(const TBrowserSettings& settings) override;
  void SetTargetHandle(THandle handle) override;
  bool TranslateAccelerator(const TMsg& msg) override;

  // The engine started a download for this view's page; it has been cancelled
  // before it wrote anything.
  void DownloadRequested(const std::string& url);

 private:
  void ConnectSignals();
  // Fits the window the view is in to an animated page, once the view is in one.
  void PlaceAnimated();
  bool BeforeNavigate(const std::string& url);
  bool DecideNavigation(WebKitNavigationPolicyDecision* decision);
  void DecideResponse(WebKitResponsePolicyDecision* decision);
  void LoadChanged(WebKitLoadEvent event);
  bool LoadFailed(const std::string& url, GError* error);
  void LoadTimedOut();
  GtkWidget* CreateRequested(WebKitNavigationAction* action);
  bool ScriptDialog(WebKitScriptDialog* dialog);
  void ScriptMessage(WebKitJavascriptResult* message);
  void ProcessTerminated(WebKitWebProcessTerminationReason reason);
  bool KeyPressed(GdkEventKey* event);
  // The player's click or key press that the navigation answers, 0 for none.
  std::uint64_t GestureOf(WebKitNavigationAction* action) const;
  void RememberGesture(const std::string& url, std::uint64_t gesture);
  std::uint64_t TakeGestureOf(const std::string& url);

  IBrowserPeerClient& client_;
  TBrowserSettings settings_;
  GObjectPtr<WebKitSettings> engineSettings_;
  GObjectPtr<WebKitUserContentManager> content_;
  GObjectPtr<WebKitWebView> view_;
  std::vector<gulong> contentHandlers_;
  // The engine waits for a silent server without end. A page that has shown
  // nothing within this time fails as a timed-out connection.
  static constexpr guint kFirstContentLimitMs = 30000;
  std::string loadingUrl_;
  GSourceHandle loadLimit_;
  // Counts the player's clicks and key presses in the view.
  std::uint64_t inputSerial_ = 0;
  // The last addresses that a click or key press of the player navigated to, for the downloads
  // they turn into.
  static constexpr std::size_t kRememberedGestures = 8;
  std::deque<std::pair<std::string, std::uint64_t>> gestureUrls_;
};
