#pragma once

#include "platform/gtk/BrowserFactory.h"
#include "platform/gtk/TrayFactory.h"

// The native pieces of the GTK backend: WebKitGTK views and tray icons. Give
// one to TGtkBackend at start, on the GUI thread.
class TGtkNativeChildren : public TGtkBrowserFactory, public TGtkTrayFactory {};
