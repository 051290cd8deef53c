/*
 * Declares a browser factory that keeps no state of its own: the data folder and the popup windows
 * it counts belong to the session.
 */
#pragma once

#include "platform/BrowserPeer.h"

// Makes WebKitGTK views in the process's shared session.
class TGtkBrowserFactory : public virtual IBrowserFactory {
 public:
  void SetDataFolder(const std::string& folder) override;
  std::unique_ptr<IBrowserPeer> CreateBrowserPeer(IBrowserPeerClient& client,
                                                  const TBrowserSettings& settings) override;
  std::size_t PopupWindowCount() const override;
  void ClearWebsiteData(std::function<void()> finished) override;
};
