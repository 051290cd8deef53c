// The web engine module's one entry point: the launcher loads this module
// when its first web view is needed and makes every view through the factory.

#include "platform/gtk/WebEngineModule.h"
#include "platform/gtk/BrowserFactory.h"

extern "C" __attribute__((visibility("default"))) IBrowserFactory* wgqb_web_engine_create_v1() {
  return new TGtkBrowserFactory();
}
