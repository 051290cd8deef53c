#include "tests/e2e/browser/BrowserEngineFixture.h"

#include <jsc/jsc.h>

#include <optional>

namespace wgqb::browsertest {
namespace {

void Pump() {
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
  gtk_container_remove(GTK_CONTAINER(window), GTK_WIDGET(peer->NativeWidget()));
  peer.reset();
  gtk_widget_destroy(window);
}

void BrowserEngineTest::SetUpTestSuite() {
  DisplayStackTest::SetUpTestSuite();
  static bool initialised = false;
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
  testsupport::WaitUntil([] { return false; }, time, Pump);
}

std::string BrowserEngineTest::Eval(ShownView& view, const std::string& script) {
  std::optional<std::string> result;
  webkit_web_view_evaluate_javascript(
      view.Web(), script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* async, gpointer data) {
        auto* out = static_cast<std::optional<std::string>*>(data);
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), async, &error);
        if (!value) {
          *out = std::string("error: ") + (error ? error->message : "");
          g_clear_error(&error);
          return;
        }
        gchar* text = jsc_value_to_string(value);
        *out = text ? text : "";
        g_free(text);
        g_object_unref(value);
      },
      &result);
  Until([&] { return result.has_value(); });
  return result.value_or("no result");
}

}  // namespace wgqb::browsertest
