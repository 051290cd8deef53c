#pragma once

#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <oaidl.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/BrowserPeer.h"

class TWebBrowserPopup;

// Makes views of the system's web browser control. They share the user's
// internet session (its cache and cookies), as every such control of the
// user does. Construct it on the GUI thread, with COM started there.
class TWebBrowserFactory : public virtual IBrowserFactory {
 public:
  TWebBrowserFactory();
  ~TWebBrowserFactory() override;
  TWebBrowserFactory(const TWebBrowserFactory&) = delete;
  TWebBrowserFactory& operator=(const TWebBrowserFactory&) = delete;

  // The control keeps the session in the user's own internet store, which
  // no folder of the program's can replace.
  void SetDataFolder(const std::string&) override {}
  std::unique_ptr<IBrowserPeer> CreateBrowserPeer(IBrowserPeerClient& client,
                                                  const TBrowserSettings& settings) override;
  std::size_t PopupWindowCount() const override;
  void ClearWebsiteData(std::function<void()> finished) override;

 private:
  static LRESULT CALLBACK ParkingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  IDispatch* OpenPopup();
  void RunFinishedClearings();

  // Where views wait until a form places them; never shown.
  HWND parking_;
  std::vector<std::unique_ptr<TWebBrowserPopup>> popups_;
  std::thread clearing_;
  std::mutex clearedMutex_;
  // What runs once the clearing that ended last has.
  std::vector<std::function<void()>> cleared_;
};
