/*
 * Forwards the factory calls to the process-wide browser session, except that it builds each view
 * itself.
 */
#include "platform/gtk/BrowserFactory.h"

#include <utility>

#include "platform/gtk/BrowserSession.h"
#include "platform/gtk/BrowserView.h"

// Must come before the first view or ClearWebsiteData: either creates the web context, which reads
// the folder once.
void TGtkBrowserFactory::SetDataFolder(const std::string& folder) {
  TGtkBrowserSession::Instance().SetDataFolder(folder);
}

std::unique_ptr<IBrowserPeer> TGtkBrowserFactory::CreateBrowserPeer(
    IBrowserPeerClient& client, const TBrowserSettings& settings) {
  return std::make_unique<TGtkBrowserView>(client, settings);
}

void TGtkBrowserFactory::ClearWebsiteData(std::function<void()> finished) {
  TGtkBrowserSession::Instance().ClearWebsiteData(std::move(finished));
}

std::size_t TGtkBrowserFactory::PopupWindowCount() const {
  return TGtkBrowserSession::Instance().PopupWindowCount();
}
