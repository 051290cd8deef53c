#pragma once

#include "platform/TrayIcon.h"

// The Win32 backend's notification area: one taskbar icon per window and id.
class TWin32TrayFactory : public virtual ITrayIconFactory {
 public:
  TWin32TrayFactory();
  TTrayIconTable& TrayIcons() override { return icons_; }

 private:
  TTrayIconTable icons_;
};
