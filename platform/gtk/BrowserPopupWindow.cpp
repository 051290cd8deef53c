/*
 * Runs the life of a window that a page opened, from creation to deferred deletion. Open builds it
 * and hands it to the session; the engine's ready signal then sizes and shows it. The page closing
 * itself, its web process ending and the user closing the window all lead to Close, which leaves
 * the deletion to the session.
 */
#include "platform/gtk/BrowserPopupWindow.h"

#include <memory>

#include "platform/gtk/BrowserObject.h"
#include "platform/gtk/BrowserSession.h"

namespace {
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
}  // namespace

GtkWidget* TGtkBrowserPopupWindow::Open(WebKitWebView* opener) {
  auto window = std::make_unique<TGtkBrowserPopupWindow>(opener);
  // Read before the move below, which leaves `window` empty.
  GtkWidget* view = window->View();
  TGtkBrowserSession::Instance().AdoptPopupWindow(std::move(window));
  return view;
}

TGtkBrowserPopupWindow::TGtkBrowserPopupWindow(WebKitWebView* opener)
    : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      view_(GTK_WIDGET(TGtkBrowserSession::Instance().NewView(webkit_web_view_get_settings(opener),
                                                              nullptr, opener))) {
  gtk_window_set_default_size(GTK_WINDOW(window_), kDefaultWidth, kDefaultHeight);
  gtk_container_add(GTK_CONTAINER(window_), view_);
  ConnectSignals();
}

TGtkBrowserPopupWindow::~TGtkBrowserPopupWindow() {
  // Handlers go first, so that nothing emitted during the destruction calls back into this
  // half-destroyed object. The view is a child of the window and is destroyed with it.
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(view_, this);
  gtk_widget_destroy(window_);
}

void TGtkBrowserPopupWindow::ConnectSignals() {
  g_signal_connect(view_, "ready-to-show", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                     static_cast<TGtkBrowserPopupWindow*>(self)->ShowWithGeometry();
                   }),
                   this);
  g_signal_connect(view_, "notify::title",
                   G_CALLBACK(+[](WebKitWebView* view, GParamSpec*, gpointer self) {
                     auto* me = static_cast<TGtkBrowserPopupWindow*>(self);
                     const gchar* title = webkit_web_view_get_title(view);
                     gtk_window_set_title(GTK_WINDOW(me->window_), title ? title : "");
                   }),
                   this);
  g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                     static_cast<TGtkBrowserPopupWindow*>(self)->Close();
                   }),
                   this);
  // Nothing reloads a page's own window: it closes with its page's process.
  g_signal_connect(
      view_, "web-process-terminated",
      G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
        static_cast<TGtkBrowserPopupWindow*>(self)->Close();
      }),
      this);
  g_signal_connect(window_, "delete-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                     static_cast<TGtkBrowserPopupWindow*>(self)->Close();
                     // TRUE keeps GTK from destroying the window itself; the destructor still
                     // needs it.
                     return TRUE;
                   }),
                   this);
}

void TGtkBrowserPopupWindow::ShowWithGeometry() {
  GdkRectangle geometry{};
  webkit_window_properties_get_geometry(
      webkit_web_view_get_window_properties(WEBKIT_WEB_VIEW(view_)), &geometry);
  // Both sides must be given: a request of 400 x 0 keeps the default 800 x 600.
  if (geometry.width > 0 && geometry.height > 0) {
    gtk_window_resize(GTK_WINDOW(window_), geometry.width, geometry.height);
  }
  gtk_widget_show_all(window_);
}

// Runs inside this object's own signal handlers, so it must not delete directly: the session drops
// the window from its list and deletes it from an idle callback. A second call before then finds
// no entry and does nothing.
void TGtkBrowserPopupWindow::Close() {
  TGtkBrowserSession::Instance().ClosePopupWindow(this);
}
