#pragma once

#include "platform/TrayIcon.h"

// The GTK backend's notification area: a StatusNotifierItem where a
// StatusNotifierWatcher is on the session bus, else an XEmbed tray icon;
// never both for one icon.
class TGtkTrayFactory : public virtual ITrayIconFactory {
 public:
  TGtkTrayFactory();
  TTrayIconTable& TrayIcons() override { return icons_; }

 private:
  TTrayIconTable icons_;
};
