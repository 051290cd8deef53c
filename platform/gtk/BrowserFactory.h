#pragma once

#include "platform/BrowserPeer.h"

// Makes WebKitGTK views in the process's shared session. Construct it on the
// GUI thread: the session learns from it which thread that is.
class TGtkBrowserFactory : public virtual IBrowserFactory {
 public:
  TGtkBrowserFactory();

  void SetDataFolder(const std::string& folder) override;
  std::unique_ptr<IBrowserPeer> CreateBrowserPeer(IBrowserPeerClient& client,
                                                  const TBrowserSettings& settings) override;
  std::size_t PopupWindowCount() const override;
  void ClearWebsiteData() override;
};
