#include "platform/gtk/BrowserProcessProbe.h"

#include <memory>

#include "platform/Debug.h"
#include "platform/gtk/BrowserObject.h"

namespace {

// The engine's own limit for a web process to answer before it counts as unresponsive.
constexpr guint kAnswerLimitMs = 3000;

struct Probe {
  GObjectPtr<WebKitWebView> view;
  bool answered = false;
};

using HeldProbe = std::shared_ptr<Probe>;

gboolean AnswerLimitReached(gpointer data) {
  const HeldProbe& probe = *static_cast<HeldProbe*>(data);
  if (!probe->answered) {
    dbgln_if(DebugArea::Browser, "the web process of ",
             UrlForLog(TextOrEmpty(webkit_web_view_get_uri(probe->view.get()))),
             " did not answer within ", kAnswerLimitMs, " ms: ended");
    webkit_web_view_terminate_web_process(probe->view.get());
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

void ProbeWebProcess(WebKitWebView* view) {
  // A view that has never been sent anywhere may have no process yet: nothing runs there.
  if (webkit_web_view_get_uri(view) == nullptr) {
    return;
  }
  auto probe = std::make_shared<Probe>();
  probe->view = RefObject(view);
  g_timeout_add_full(G_PRIORITY_DEFAULT, kAnswerLimitMs, AnswerLimitReached,
                     PassToCallback(std::make_unique<HeldProbe>(probe)),
                     [](gpointer data) { TakeFromCallback<HeldProbe>(data); });
  // An error (the page closing, the process ending) is an answer too: nothing
  // is left to end.
  webkit_web_view_evaluate_javascript(
      view, "0", -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto held = TakeFromCallback<HeldProbe>(data);
        GObjectPtr<JSCValue> value = AdoptObject(
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
        (*held)->answered = true;
      },
      PassToCallback(std::make_unique<HeldProbe>(probe)));
}
