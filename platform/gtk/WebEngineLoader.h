#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/BrowserPeer.h"
#include "platform/gtk/ModulePreload.h"

// The web engine as the program sees it: the module at `modulePath` is set up
// when a view, or a clear of the website data, first needs it, so that the
// program's own windows reach the screen without waiting for WebKitGTK to
// load. Construct it on the GUI thread before any other thread starts: it sets
// the engine's environment.
class TGtkWebEngineLoader : public virtual IBrowserFactory {
 public:
  explicit TGtkWebEngineLoader(std::string modulePath);
  ~TGtkWebEngineLoader() override;

  void SetDataFolder(const std::string& folder) override;
  std::unique_ptr<IBrowserPeer> CreateBrowserPeer(IBrowserPeerClient& client,
                                                  const TBrowserSettings& settings) override;
  std::size_t PopupWindowCount() const override;
  void ClearWebsiteData(std::function<void()> finished) override;

  // With more than two cores to run on, maps the module into memory on a
  // thread of its own, for the first view to find it there; the toolkit's own
  // modules are loaded first, on this thread.
  // Call once the toolkit has started: its start changes the environment,
  // which the module's libraries read as they load.
  void PreloadInBackground();

  // The module's path: "wgqb-webengine.so" in the program's own folder.
  static std::string ModuleBesideProgram();

 private:
  // The engine, loaded and given the data folder on first use.
  IBrowserFactory& Engine();

  const std::string modulePath_;
  std::string dataFolder_;
  std::unique_ptr<IBrowserFactory> engine_;
  std::optional<TModulePreload> preload_;
};
