#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/gtk/BrowserFactory.h"
#include "tests/e2e/browser/RecordingBrowserClient.h"
#include "tests/e2e/browser/TestWebServer.h"
#include "tests/support/DisplayStack.h"

namespace wgqb::browsertest {

// A web view of the shared session in a plain top-level window, with the
// client that records its events.
struct ShownView {
  ShownView(TGtkBrowserFactory& factory, const TBrowserSettings& settings);
  ~ShownView();
  ShownView(const ShownView&) = delete;
  ShownView& operator=(const ShownView&) = delete;

  WebKitWebView* Web() const { return WEBKIT_WEB_VIEW(peer->NativeWidget()); }

  RecordingBrowserClient client;
  std::unique_ptr<IBrowserPeer> peer;
  GtkWidget* window = nullptr;
};

// Runs the real engine on the display stack against pages of an in-test web
// server. The session keeps its data in the stack's temporary folder.
class BrowserEngineTest : public testsupport::DisplayStackTest {
 public:
  static void SetUpTestSuite();

 protected:
  static TGtkBrowserFactory& Factory();
  static TestWebServer& Server();

  std::unique_ptr<ShownView> Show(const TBrowserSettings& settings = GameBrowserSettings());
  // Navigates and waits until the page has loaded.
  void Load(ShownView& view, const std::string& url);
  // Runs the GUI loop until done holds; false after the timeout.
  static bool Until(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Runs the GUI loop for a while, for events that must not come.
  static void Settle(std::chrono::milliseconds time = std::chrono::milliseconds(400));
  // Evaluates a script in the page; its result as text.
  static std::string Eval(ShownView& view, const std::string& script);
};

}  // namespace wgqb::browsertest
