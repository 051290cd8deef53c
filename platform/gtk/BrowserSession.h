#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/BrowserObject.h"

class TGtkBrowserPopupWindow;

// The one web context and website-data session that every view of the
// process shares: a login cookie set in one view is seen by every other view
// and, kept in a file under the data folder, survives a restart.
class TGtkBrowserSession {
 public:
  static TGtkBrowserSession& Instance();

  // Takes effect for the context created by the first view after it.
  void SetDataFolder(std::string folder);
  WebKitWebContext* Context();

  // A new (floating) view in the shared context, related to `relatedTo` or
  // else to any live view, so that it shares that view's web process.
  WebKitWebView* NewView(WebKitSettings* settings, WebKitUserContentManager* content,
                         WebKitWebView* relatedTo);

  // Opens a window of its own for a view that a page asked for; the session
  // owns it until it closes.
  void AdoptPopupWindow(std::unique_ptr<TGtkBrowserPopupWindow> window);
  void ClosePopupWindow(TGtkBrowserPopupWindow* window);
  std::size_t PopupWindowCount() const { return popups_.size(); }

  // Starts removing the cache, cookies and history; `finished` runs once
  // they are gone.
  void ClearWebsiteData(std::function<void()> finished);

 private:
  TGtkBrowserSession() = default;
  void CreateContext();
  WebKitWebContext* NewContext() const;
  void TrackView(WebKitWebView* view);

  std::string dataFolder_;
  GObjectPtr<WebKitWebContext> context_;
  std::vector<WebKitWebView*> liveViews_;
  std::vector<std::unique_ptr<TGtkBrowserPopupWindow>> popups_;
};
