#include "platform/gtk/ModulePreload.h"

#include <gmodule.h>

#include "platform/Debug.h"

TModulePreload::TModulePreload(const std::string& modulePath)
    : thread_([modulePath] {
        // Through GModule, not dlopen: the toolkit loads its own modules under GModule's lock,
        // and library constructors (libsoup's) take that lock while the loader's is held. Taking
        // them in the same order as the toolkit cannot deadlock.
        if (GModule* module = g_module_open(
                modulePath.c_str(),
                static_cast<GModuleFlags>(G_MODULE_BIND_LAZY | G_MODULE_BIND_LOCAL))) {
          // Kept mapped after the close: the later load takes this copy.
          g_module_make_resident(module);
          g_module_close(module);
        } else {
          // The load proper, later, reports it to the player.
          dbgln_if(DebugArea::Browser, "preloading the web engine failed: ", g_module_error());
        }
      }) {}

TModulePreload::~TModulePreload() {
  Wait();
}

void TModulePreload::Wait() {
  if (thread_.joinable()) {
    thread_.join();
  }
}
