#include "platform/gtk/BrowserView.h"

#include <jsc/jsc.h>

#include <cctype>
#include <iterator>

#include "platform/Debug.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/gtk/BrowserPageScript.h"
#include "platform/gtk/BrowserPopupWindow.h"
#include "platform/gtk/BrowserSession.h"
#include "platform/gtk/RenderDevice.h"

namespace {

std::string RequestUri(WebKitNavigationAction* action) {
  return TextOrEmpty(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
}

// Our own cancels and Stop() end a load too; they are no errors of the page.
bool IsOwnInterruption(const GError* error) {
  return g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
         g_error_matches(error, WEBKIT_POLICY_ERROR,
                         WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
}

// Translates an engine error into the status the client knows. The unknown-protocol code belongs
// to the network domain, so it must be tested before the test of whole domains, which would turn
// it into CannotConnect. A refused connection, from the I/O domain, gives CannotConnect; an error
// from none of the listed domains gives DownloadFailure.
std::int32_t StatusOfError(const GError* error) {
  if (g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI) ||
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL)) {
    return NavigateStatus::UnknownProtocol;
  }
  // The network layer reports refused connections, unknown hosts and TLS
  // failures in its own domains.
  if (error->domain == WEBKIT_NETWORK_ERROR || error->domain == G_IO_ERROR ||
      error->domain == G_RESOLVER_ERROR || error->domain == G_TLS_ERROR) {
    return NavigateStatus::CannotConnect;
  }
  return NavigateStatus::DownloadFailure;
}

std::string HostOf(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) {
    return url;
  }
  // The host text belongs to `uri`, so it is copied before the release below.
  std::string text = TextOrEmpty(g_uri_get_host(uri));
  g_uri_unref(uri);
  return text.empty() ? url : text;
}

// A property that is missing or is no string gives an empty text, so values sent by a page are
// never converted from other types.
std::string ObjectProperty(JSCValue* object, const char* name) {
  GObjectPtr<JSCValue> value = AdoptObject(jsc_value_object_get_property(object, name));
  if (!value || !jsc_value_is_string(value.get())) {
    return {};
  }
  GText text(jsc_value_to_string(value.get()));
  return TextOrEmpty(text.get());
}

constexpr char kOwnerKey[] = "wgqb-browser-view";

TWebProcessEnd EndOf(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return TWebProcessEnd::Crashed;
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return TWebProcessEnd::ExceededMemory;
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return TWebProcessEnd::Unresponsive;
  }
  return TWebProcessEnd::Crashed;
}

// The engine tests GL for its compositor on this thread when its first settings or its web context
// are made, tens of milliseconds with software GL. The web context starts the network process just
// before that test: made ahead of the first settings, it lets that process start up during the
// test, on a core the test leaves idle, rather than beside the web process that the first page
// starts.
WebKitSettings* NewEngineSettings() {
  TGtkBrowserSession::Instance().Context();
  WebKitSettings* settings = webkit_settings_new();
  // Every window that a page's script asks for reaches the client, which lets
  // a page open one only in answer to the player.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  // No view ever goes back: a page left is not kept alive.
  webkit_settings_set_enable_page_cache(settings, FALSE);
  return settings;
}

bool HasGpu() {
  // Probed once per process; later calls reuse the answer.
  static const bool gpu = HasUsableGpu();
  return gpu;
}

// A page painted without the engine's compositor goes straight into shared memory: it holds less
// and wakes less, but every frame takes a fresh buffer, which a page that animates all the time
// pays for in page faults. Such a page goes through the compositor, which keeps its buffers.
// Pages get WebGL either way.
void ApplyRendering(WebKitSettings* engine, bool animated) {
  webkit_settings_set_hardware_acceleration_policy(
      engine, animated ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                       : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // On software GL, a 2D canvas draws about twice as fast on the CPU.
  webkit_settings_set_enable_2d_canvas_acceleration(engine, HasGpu());
}

constexpr char kDrawsDirectly[] = "wgqb-draws-directly";

// Without a GPU, GTK's second buffer for a window costs the X server a fresh window-sized pixmap
// every frame; the window showing an animated page draws straight into itself instead. Drawn so,
// pictures reach the X server only when the window's surface is flushed, which GTK does only for
// its own buffers: every frame is flushed once the whole window has drawn.
void DrawWindowWithoutSecondBuffer(GtkWidget* view) {
  // A view that is in no window yet yields itself or another widget that is no top-level, and the
  // call does nothing. The mark on the window keeps a second call, or a second view in the same
  // window, from connecting the draw handler again.
  GtkWidget* window = gtk_widget_get_toplevel(view);
  if (!gtk_widget_is_toplevel(window) || g_object_get_data(G_OBJECT(window), kDrawsDirectly)) {
    return;
  }
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_widget_set_double_buffered(window, FALSE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_signal_connect_after(window, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr) -> gboolean {
                           cairo_surface_flush(cairo_get_target(cr));
                           return FALSE;
                         }),
                         nullptr);
  g_object_set_data(G_OBJECT(window), kDrawsDirectly, GINT_TO_POINTER(TRUE));
}

}  // namespace

TGtkBrowserView::TGtkBrowserView(IBrowserPeerClient& client, const TBrowserSettings& settings)
    : client_(client),
      settings_(settings),
      engineSettings_(AdoptObject(NewEngineSettings())),
      content_(AdoptObject(webkit_user_content_manager_new())) {
  ApplyRendering(engineSettings_.get(), settings_.Animated);
  AddPageContent(content_.get(), settings_);
  view_ = RefObject(
      TGtkBrowserSession::Instance().NewView(engineSettings_.get(), content_.get(), nullptr));
  g_object_set_data(G_OBJECT(view_.get()), kOwnerKey, this);
  ConnectSignals();
}

TGtkBrowserView::~TGtkBrowserView() {
  g_object_set_data(G_OBJECT(view_.get()), kOwnerKey, nullptr);
  g_signal_handlers_disconnect_by_data(view_.get(), this);
  for (gulong handler : contentHandlers_) {
    g_signal_handler_disconnect(content_.get(), handler);
  }
  webkit_user_content_manager_unregister_script_message_handler(content_.get(),
                                                                kNavigationTextHandler);
  webkit_web_view_stop_loading(view_.get());
  gtk_widget_destroy(GTK_WIDGET(view_.get()));
}

TGtkBrowserView* TGtkBrowserView::Of(WebKitWebView* view) {
  return static_cast<TGtkBrowserView*>(g_object_get_data(G_OBJECT(view), kOwnerKey));
}

void TGtkBrowserView::ConnectSignals() {
  WebKitWebView* view = view_.get();
  g_signal_connect_swapped(view, "hierarchy-changed",
                           G_CALLBACK(+[](TGtkBrowserView* self) { self->PlaceAnimated(); }), this);
  g_signal_connect(view, "decide-policy",
                   G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision,
                                  WebKitPolicyDecisionType type, gpointer self) -> gboolean {
                     auto* me = static_cast<TGtkBrowserView*>(self);
                     if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
                       me->DecideResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision));
                       return FALSE;
                     }
                     // New windows are reported when the engine asks for the view.
                     if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
                       return FALSE;
                     }
                     return me->DecideNavigation(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
                   }),
                   this);
  g_signal_connect(view, "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                     static_cast<TGtkBrowserView*>(self)->LoadChanged(event);
                   }),
                   this);
  g_signal_connect(view, "load-failed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, const gchar* uri, GError* error,
                                  gpointer self) -> gboolean {
                     return static_cast<TGtkBrowserView*>(self)->LoadFailed(TextOrEmpty(uri),
                                                                            error);
                   }),
                   this);
  g_signal_connect(view, "notify::title",
                   G_CALLBACK(+[](WebKitWebView* source, GParamSpec*, gpointer self) {
                     static_cast<TGtkBrowserView*>(self)->client_.PeerTitleChange(
                         TextOrEmpty(webkit_web_view_get_title(source)));
                   }),
                   this);
  g_signal_connect(
      view, "create",
      G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction* action, gpointer self) -> GtkWidget* {
        return static_cast<TGtkBrowserView*>(self)->CreateRequested(action);
      }),
      this);
  g_signal_connect(
      view, "script-dialog",
      G_CALLBACK(+[](WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) -> gboolean {
        return static_cast<TGtkBrowserView*>(self)->ScriptDialog(dialog);
      }),
      this);
  g_signal_connect(view, "context-menu",
                   G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                  WebKitHitTestResult*, gpointer self) -> gboolean {
                     auto* me = static_cast<TGtkBrowserView*>(self);
                     return me->settings_.DisabledPopupMenus.rcmAll;
                   }),
                   this);
  g_signal_connect(view, "key-press-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventKey* event, gpointer self) -> gboolean {
                     return static_cast<TGtkBrowserView*>(self)->KeyPressed(event);
                   }),
                   this);
  g_signal_connect(view, "button-press-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventButton*, gpointer self) -> gboolean {
                     ++static_cast<TGtkBrowserView*>(self)->inputSerial_;
                     return FALSE;
                   }),
                   this);
  g_signal_connect(
      view, "web-process-terminated",
      G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
        static_cast<TGtkBrowserView*>(self)->ProcessTerminated(reason);
      }),
      this);

  std::string detailed = std::string("script-message-received::") + kNavigationTextHandler;
  contentHandlers_.push_back(g_signal_connect(
      content_.get(), detailed.c_str(),
      G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self) {
        static_cast<TGtkBrowserView*>(self)->ScriptMessage(message);
      }),
      this));
  webkit_user_content_manager_register_script_message_handler(content_.get(),
                                                              kNavigationTextHandler);
}

void TGtkBrowserView::Navigate(const std::string& url) {
  webkit_web_view_load_uri(view_.get(), url.empty() ? "about:blank" : url.c_str());
}

void TGtkBrowserView::Refresh() {
  webkit_web_view_reload(view_.get());
}

void TGtkBrowserView::Stop() {
  webkit_web_view_stop_loading(view_.get());
}

bool TGtkBrowserView::Busy() const {
  return webkit_web_view_is_loading(view_.get());
}

std::string TGtkBrowserView::LocationURL() const {
  return TextOrEmpty(webkit_web_view_get_uri(view_.get()));
}

// The engine settings object is changed in place, which reaches the live view. Scripts and style
// sheets are removed before they are added again, otherwise each call would add another copy. The
// script message handler is no script and stays registered.
void TGtkBrowserView::ApplySettings(const TBrowserSettings& settings) {
  settings_ = settings;
  ApplyRendering(engineSettings_.get(), settings_.Animated);
  PlaceAnimated();
  webkit_user_content_manager_remove_all_scripts(content_.get());
  webkit_user_content_manager_remove_all_style_sheets(content_.get());
  AddPageContent(content_.get(), settings_);
}

void TGtkBrowserView::PlaceAnimated() {
  if (settings_.Animated && !HasGpu()) {
    DrawWindowWithoutSecondBuffer(GTK_WIDGET(view_.get()));
  }
}

void TGtkBrowserView::SetTargetHandle(THandle handle) {
  g_object_set_data(G_OBJECT(view_.get()), kNativeChildHandleKey,
                    reinterpret_cast<gpointer>(handle));
}

// Passes the current key event to the view and tells whether it was taken; the message argument is
// not used. The view's handlers run during this call, so a Ctrl shortcut blocked by KeyPressed
// counts as taken. Outside event processing, or for an event that is no key, the result is false.
bool TGtkBrowserView::TranslateAccelerator(const TMsg&) {
  // The message was made from the key event being processed now; the view
  // takes that event itself.
  GdkEvent* event = gtk_get_current_event();
  if (event == nullptr) {
    return false;
  }
  bool isKey = event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE;
  bool taken = isKey && gtk_widget_event(GTK_WIDGET(view_.get()), event);
  // GTK returned a copy of the event, which the caller has to free.
  gdk_event_free(event);
  return taken;
}

// Returns true when the client cancels. The flag starts as false, so a client that leaves it alone
// allows the navigation.
bool TGtkBrowserView::BeforeNavigate(const std::string& url) {
  bool cancel = false;
  client_.PeerBeforeNavigate(url, cancel);
  return cancel;
}

bool TGtkBrowserView::DecideNavigation(WebKitNavigationPolicyDecision* decision) {
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(decision);
  std::string url = RequestUri(action);
  RememberGesture(url, GestureOf(action));
  if (BeforeNavigate(url)) {
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  } else {
    webkit_policy_decision_use(WEBKIT_POLICY_DECISION(decision));
  }
  return TRUE;
}

// Reports an HTTP error status of the page itself; a missing picture or a failing inner frame is
// passed over. A 404 reaches the client as the status 404, while 399 and below are no errors. The
// load continues, so the client may also be told that the navigation completed.
void TGtkBrowserView::DecideResponse(WebKitResponsePolicyDecision* decision) {
  if (!webkit_response_policy_decision_is_main_frame_main_resource(decision)) {
    return;
  }
  WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
  guint status = webkit_uri_response_get_status_code(response);
  if (status >= 400) {
    const std::string url = TextOrEmpty(webkit_uri_response_get_uri(response));
    dbgln_if(DebugArea::Browser, "page ", UrlForLog(url), " answered with status ", status);
    client_.PeerNavigateError(url, static_cast<std::int32_t>(status));
  }
}

// The time limit runs from the start of a load to its commit, when the first content arrives. A
// redirect matches none of the branches, so it does not restart the limit: all hops share the 30
// seconds. The client hears of completion at the commit, not when the page has finished loading.
void TGtkBrowserView::LoadChanged(WebKitLoadEvent event) {
  if (event == WEBKIT_LOAD_STARTED) {
    // Kept for the timeout report, because the view's current address may be another one once the
    // load is stopped.
    loadingUrl_ = LocationURL();
    loadLimit_ = GSourceHandle(g_timeout_add(
        kFirstContentLimitMs,
        +[](gpointer self) -> gboolean {
          auto* me = static_cast<TGtkBrowserView*>(self);
          // The handle gives up the source first: returning G_SOURCE_REMOVE ends it, and the stop
          // in LoadTimedOut can lead to LoadFailed, which would otherwise remove it a second time.
          me->loadLimit_.Release();
          me->LoadTimedOut();
          return G_SOURCE_REMOVE;
        },
        this));
  } else if (event == WEBKIT_LOAD_COMMITTED) {
    loadLimit_.Remove();
    client_.PeerNavigateComplete(LocationURL());
  } else if (event == WEBKIT_LOAD_FINISHED) {
    loadLimit_.Remove();
  }
}

// Stopping the load makes the engine report a cancelled load, which LoadFailed leaves out as our
// own interruption, so the client gets just the timeout error.
void TGtkBrowserView::LoadTimedOut() {
  webkit_web_view_stop_loading(view_.get());
  dbgln_if(DebugArea::Browser, "page ", UrlForLog(loadingUrl_), " showed nothing within ",
           kFirstContentLimitMs, " ms: stopped");
  client_.PeerNavigateError(loadingUrl_, NavigateStatus::ConnectionTimeout);
}

bool TGtkBrowserView::LoadFailed(const std::string& url, GError* error) {
  // A failed load may never have been committed, so the limit is ended here too; otherwise it
  // would later report a timeout for a load that is already over.
  loadLimit_.Remove();
  if (!IsOwnInterruption(error)) {
    dbgln_if(DebugArea::Browser, "load of ", UrlForLog(url),
             " failed: ", g_quark_to_string(error->domain), " ", error->code, ": ", error->message);
    client_.PeerNavigateError(url, StatusOfError(error));
  }
  // False lets the engine go on with its default handling of the failure.
  return false;
}

GtkWidget* TGtkBrowserView::CreateRequested(WebKitNavigationAction* action) {
  std::string url = RequestUri(action);
  if (BeforeNavigate(url)) {
    return nullptr;
  }
  bool cancel = false;
  client_.PeerNewWindow({.Url = url, .Context = LocationURL(), .Gesture = GestureOf(action)},
                        cancel);
  if (cancel) {
    return nullptr;
  }
  return TGtkBrowserPopupWindow::Open(view_.get());
}

std::uint64_t TGtkBrowserView::GestureOf(WebKitNavigationAction* action) const {
  return webkit_navigation_action_is_user_gesture(action) ? inputSerial_ : 0;
}

void TGtkBrowserView::RememberGesture(const std::string& url, std::uint64_t gesture) {
  if (gesture == 0) {
    return;
  }
  gestureUrls_.emplace_back(url, gesture);
  if (gestureUrls_.size() > kRememberedGestures) {
    gestureUrls_.pop_front();
  }
}

// One download for each of the player's navigations.
std::uint64_t TGtkBrowserView::TakeGestureOf(const std::string& url) {
  for (auto it = gestureUrls_.rbegin(); it != gestureUrls_.rend(); ++it) {
    if (it->first == url) {
      const std::uint64_t gesture = it->second;
      gestureUrls_.erase(std::next(it).base());
      return gesture;
    }
  }
  return 0;
}

void TGtkBrowserView::DownloadRequested(const std::string& url) {
  const std::uint64_t gesture = TakeGestureOf(url);
  if (client_.PeerDownload({.Url = url, .Context = LocationURL(), .Gesture = gesture})) {
    OpenWithDesktopHandler(url);
  }
}

void TGtkBrowserView::ProcessTerminated(WebKitWebProcessTerminationReason reason) {
  loadLimit_.Remove();
  client_.PeerProcessGone(EndOf(reason));
}

void TGtkBrowserView::ScriptMessage(WebKitJavascriptResult* message) {
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  if (!jsc_value_is_object(value)) {
    return;
  }
  // The engine cannot load these texts: the client sees them as navigations
  // and opens no window for them.
  std::string kind = ObjectProperty(value, "kind");
  if (kind == "open" || kind == "frame") {
    BeforeNavigate(ObjectProperty(value, "url"));
  }
}

// Shows a page's dialog through the client. True means it was answered here; false, also when the
// client shows no message, leaves it to the engine.
bool TGtkBrowserView::ScriptDialog(WebKitScriptDialog* dialog) {
  WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  // Leaving a page is the engine's own question, not a message box of the
  // page: answered as declined it would keep the view from ever leaving.
  if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
    return false;
  }
  bool isAlert = type == WEBKIT_SCRIPT_DIALOG_ALERT;
  TPageMessage message{
      .Text = TextOrEmpty(webkit_script_dialog_get_message(dialog)),
      .Caption = HostOf(LocationURL()),
      .Type = isAlert ? MsgBox::Ok | MsgBox::IconWarning : MsgBox::OkCancel | MsgBox::IconQuestion};
  int result = 0;
  if (client_.PeerShowMessage(message, result) != HResult::Ok) {
    return false;
  }
  // Every result other than Ok counts as declined, including the initial 0.
  bool accepted = result == MsgBox::IdOk;
  if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM) {
    webkit_script_dialog_confirm_set_confirmed(dialog, accepted);
  }
  // The message box has no input field, so an accepted prompt returns its default text. For a
  // declined one no text is set, and the script gets null.
  if (type == WEBKIT_SCRIPT_DIALOG_PROMPT && accepted) {
    webkit_script_dialog_prompt_set_text(dialog,
                                         webkit_script_dialog_prompt_get_default_text(dialog));
  }
  return true;
}

bool TGtkBrowserView::KeyPressed(GdkEventKey* event) {
  ++inputSerial_;
  if (!(event->state & GDK_CONTROL_MASK)) {
    return false;
  }
  guint32 key = gdk_keyval_to_unicode(gdk_keyval_to_upper(event->keyval));
  if (key == 0 || key > 0x7F) {
    return false;
  }
  return settings_.DisableCtrlShortcuts.find(static_cast<char>(key)) != std::string::npos;
}
