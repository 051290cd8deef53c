/*
 * Turns WebKit's asynchronous script evaluation into a plain return value: the callback fills an
 * optional while the caller's loop runs, and its text is handed back.
 */
#include "tests/e2e/browser/PageScript.h"

#include <optional>

namespace wgqb::browsertest {

std::string EvaluateInPage(WebKitWebView* view, const std::string& script,
                           const LoopUntil& loopUntil) {
  std::optional<std::string> result;
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* async, gpointer data) {
        auto* out = static_cast<std::optional<std::string>*>(data);
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), async, &error);
        // A null value means the evaluation failed; the GError's message then becomes the returned
        // text, so the caller gets no exception.
        if (value == nullptr) {
          *out = std::string("error: ") + (error != nullptr ? error->message : "");
          g_clear_error(&error);
          return;
        }
        // Both the converted string and the JSCValue belong to the callback, which has to release
        // them.
        gchar* text = jsc_value_to_string(value);
        *out = text != nullptr ? text : "";
        g_free(text);
        g_object_unref(value);
      },
      &result);
  loopUntil([&] { return result.has_value(); });
  return result.value_or("no result");
}

}  // namespace wgqb::browsertest
