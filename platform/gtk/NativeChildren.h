#pragma once

#include <string>

#include "platform/gtk/TrayFactory.h"
#include "platform/gtk/WebEngineLoader.h"

// The native pieces of the GTK backend: web views from the web engine module
// and tray icons. Give one to TGtkBackend at start, on the GUI thread.
class TGtkNativeChildren : public TGtkWebEngineLoader, public TGtkTrayFactory {
 public:
  explicit TGtkNativeChildren(std::string webEngineModule)
      : TGtkWebEngineLoader(std::move(webEngineModule)) {}
};
