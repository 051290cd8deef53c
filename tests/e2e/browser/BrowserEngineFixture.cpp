/*
 * Puts a real web view in a GTK window and runs GTK's main loop from the test thread, so that a
 * test can wait for what the engine reports. Load, Until, Settle and Eval all come down to Pump,
 * without which no page event would arrive.
 */
#include "tests/e2e/browser/BrowserEngineFixture.h"

#include <functional>

#include "tests/e2e/browser/PageScript.h"

namespace wgqb::browsertest {
namespace {

void Pump() {
  // FALSE keeps an iteration from blocking, so the waiting caller gets back to its condition and
  // its timeout.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

}  // namespace

ShownView::ShownView(TGtkBrowserFactory& factory, const TBrowserSettings& settings)
    : peer(factory.CreateBrowserPeer(client, settings)),
      window(gtk_window_new(GTK_WINDOW_TOPLEVEL)) {
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(peer->NativeWidget()));
  gtk_widget_show_all(window);
}

ShownView::~ShownView() {
  // The widget leaves the window first, because destroying a window also destroys the children it
  // still holds.
  gtk_container_remove(GTK_CONTAINER(window), GTK_WIDGET(peer->NativeWidget()));
  peer.reset();
  gtk_widget_destroy(window);
}

void BrowserEngineTest::SetUpTestSuite() {
  DisplayStackTest::SetUpTestSuite();
  static bool initialised = false;
  // Suites share one process, one GTK and one Factory, so later suites stop here and keep the
  // first data folder.
  if (initialised) {
    return;
  }
  gtk_init(nullptr, nullptr);
  Factory().SetDataFolder((Stack().Root() / "webdata").string());
  initialised = true;
}

TGtkBrowserFactory& BrowserEngineTest::Factory() {
  static TGtkBrowserFactory factory;
  return factory;
}

TestWebServer& BrowserEngineTest::Server() {
  static TestWebServer server;
  return server;
}

std::unique_ptr<ShownView> BrowserEngineTest::Show(const TBrowserSettings& settings) {
  return std::make_unique<ShownView>(Factory(), settings);
}

void BrowserEngineTest::Load(ShownView& view, const std::string& url) {
  // An entry left from an earlier load would end the wait below too soon.
  view.client.Completed.clear();
  view.peer->Navigate(url);
  ASSERT_TRUE(Until([&] { return !view.client.Completed.empty() && !view.peer->Busy(); }))
      << "no load of " << url;
}

bool BrowserEngineTest::Until(const std::function<bool()>& done,
                              std::chrono::milliseconds timeout) {
  return testsupport::WaitUntil(done, timeout, Pump);
}

void BrowserEngineTest::Settle(std::chrono::milliseconds time) {
  // A condition that never holds makes the wait last its full time.
  testsupport::WaitUntil([] { return false; }, time, Pump);
}

std::string BrowserEngineTest::Eval(ShownView& view, const std::string& script) {
  return EvaluateInPage(view.Web(), script, [](const std::function<bool()>& done) { Until(done); });
}

}  // namespace wgqb::browsertest
