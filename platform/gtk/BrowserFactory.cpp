#include "platform/gtk/BrowserFactory.h"

#include "platform/gtk/BrowserSession.h"
#include "platform/gtk/BrowserView.h"

TGtkBrowserFactory::TGtkBrowserFactory() {
  TGtkBrowserSession::Instance();
}

void TGtkBrowserFactory::SetDataFolder(const std::string& folder) {
  TGtkBrowserSession::Instance().SetDataFolder(folder);
}

std::unique_ptr<IBrowserPeer> TGtkBrowserFactory::CreateBrowserPeer(
    IBrowserPeerClient& client, const TBrowserSettings& settings) {
  return std::make_unique<TGtkBrowserView>(client, settings);
}

void TGtkBrowserFactory::ClearWebsiteData() {
  TGtkBrowserSession::Instance().ClearWebsiteData();
}

std::size_t TGtkBrowserFactory::PopupWindowCount() const {
  return TGtkBrowserSession::Instance().PopupWindowCount();
}
