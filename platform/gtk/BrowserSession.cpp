#include "platform/gtk/BrowserSession.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

#include "platform/Debug.h"
#include "platform/glib/GLibHandles.h"
#include "platform/gtk/BrowserPopupWindow.h"
#include "platform/gtk/BrowserProcessProbe.h"
#include "platform/gtk/BrowserView.h"
#include "platform/gtk/CaretBlink.h"
#include "platform/gtk/PrivateFolder.h"

namespace {

std::string Child(const std::string& folder, const char* name) {
  return (std::filesystem::path(folder) / name).string();
}

// No page writes a file of the player's: the engine's own downloads end before
// they have a destination, and the view whose page asked decides whether the
// address goes to the desktop's browser.
void RefuseEngineDownload(WebKitDownload* download) {
  g_signal_connect(download, "decide-destination",
                   G_CALLBACK(+[](WebKitDownload* refused, gchar*, gpointer) -> gboolean {
                     webkit_download_cancel(refused);
                     return TRUE;
                   }),
                   nullptr);
  webkit_download_cancel(download);
  const std::string url =
      TextOrEmpty(webkit_uri_request_get_uri(webkit_download_get_request(download)));
  WebKitWebView* view = webkit_download_get_web_view(download);
  if (TGtkBrowserView* owner = view != nullptr ? TGtkBrowserView::Of(view) : nullptr) {
    owner->DownloadRequested(url);
    return;
  }
  dbgln_if(DebugArea::Browser, "download of ", UrlForLog(url),
           " from a page's own window refused: only the launcher's views hand one on");
}

using ClearFinished = std::function<void()>;

void StartClear(WebKitWebsiteDataManager* manager, ClearFinished finished) {
  webkit_website_data_manager_clear(
      manager, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto finished = TakeFromCallback<ClearFinished>(data);
        GErrorSlot error;
        if (!webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result,
                                                      error.Out())) {
          dbgln_if(DebugArea::Browser, "clearing the website data failed: ", error.Message());
        }
        (*finished)();
      },
      PassToCallback(std::make_unique<ClearFinished>(std::move(finished))));
}

}  // namespace

TGtkBrowserSession& TGtkBrowserSession::Instance() {
  static TGtkBrowserSession session;
  return session;
}

void TGtkBrowserSession::SetDataFolder(std::string folder) {
  dataFolder_ = std::move(folder);
}

WebKitWebContext* TGtkBrowserSession::Context() {
  if (!context_) {
    CreateContext();
  }
  return context_.get();
}

void TGtkBrowserSession::CreateContext() {
  KeepCaretSteady();
  context_ = AdoptObject(NewContext());
  // A launcher shows a few pages of one site, not a browsing history: small memory caches.
  webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  g_signal_connect(context_.get(), "download-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download) {
                     RefuseEngineDownload(download);
                   }),
                   nullptr);
}

WebKitWebContext* TGtkBrowserSession::NewContext() const {
  if (dataFolder_.empty()) {
    // Without a folder the context keeps its website data in memory and nothing survives the
    // process.
    return webkit_web_context_new_ephemeral();
  }
  MakeOwnerOnly(dataFolder_);
  // The engine's processes start here and create the website data: they
  // inherit the owner-only modes.
  TOwnerOnlyFileModes ownerOnly;
  // With the folder "/srv/app" the data goes to "/srv/app/data", the cache to "/srv/app/cache" and
  // the cookies to "/srv/app/cookies.sqlite".
  auto manager = AdoptObject(webkit_website_data_manager_new(
      "base-data-directory", Child(dataFolder_, "data").c_str(), "base-cache-directory",
      Child(dataFolder_, "cache").c_str(), nullptr));
  webkit_cookie_manager_set_persistent_storage(
      webkit_website_data_manager_get_cookie_manager(manager.get()),
      Child(dataFolder_, "cookies.sqlite").c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  return webkit_web_context_new_with_website_data_manager(manager.get());
}

WebKitWebView* TGtkBrowserSession::NewView(WebKitSettings* settings,
                                           WebKitUserContentManager* content,
                                           WebKitWebView* relatedTo) {
  WebKitWebContext* context = Context();
  // Without an explicit relative the oldest live view is taken; the first view has none and starts
  // from the context.
  if (!relatedTo && !liveViews_.empty()) {
    relatedTo = liveViews_.front();
  }
  // The relation can be set only at construction, and a related view takes its context from its
  // relative, so each branch passes just one of the two.
  GObject* view =
      relatedTo ? G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", relatedTo, "settings",
                                        settings, "user-content-manager", content, nullptr))
                : G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                                        settings, "user-content-manager", content, nullptr));
  TrackView(WEBKIT_WEB_VIEW(view));
  return WEBKIT_WEB_VIEW(view);
}

// A destroyed view may live on until the engine lets go of it, but its page
// is closing: later views must not be related to it. What that page still
// runs must not keep the views left in its web process from answering.
void TGtkBrowserSession::TrackView(WebKitWebView* view) {
  liveViews_.push_back(view);
  g_signal_connect(view, "destroy", G_CALLBACK(+[](GtkWidget* destroyed, gpointer self) {
                     auto& views = static_cast<TGtkBrowserSession*>(self)->liveViews_;
                     std::erase(views, WEBKIT_WEB_VIEW(destroyed));
                     if (!views.empty()) {
                       ProbeWebProcess(views.front());
                     }
                   }),
                   this);
}

void TGtkBrowserSession::AdoptPopupWindow(std::unique_ptr<TGtkBrowserPopupWindow> window) {
  popups_.push_back(std::move(window));
}

void TGtkBrowserSession::ClosePopupWindow(TGtkBrowserPopupWindow* window) {
  auto found = std::find_if(popups_.begin(), popups_.end(),
                            [window](const auto& popup) { return popup.get() == window; });
  if (found == popups_.end()) {
    return;
  }
  // The window may be closing from one of its own signal handlers.
  std::unique_ptr<TGtkBrowserPopupWindow> closing = std::move(*found);
  // Erasing the emptied slot here makes PopupWindowCount drop at once, although the window lives
  // until the idle callback runs.
  popups_.erase(found);
  g_idle_add(
      [](gpointer data) {
        // The returned owner is dropped at the end of this statement, which destroys the window.
        TakeFromCallback<TGtkBrowserPopupWindow>(data);
        return G_SOURCE_REMOVE;
      },
      PassToCallback(std::move(closing)));
}

void TGtkBrowserSession::ClearWebsiteData(std::function<void()> finished) {
  StartClear(webkit_web_context_get_website_data_manager(Context()), std::move(finished));
}
