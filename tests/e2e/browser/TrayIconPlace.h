#pragma once

#include <optional>

#include "platform/gtk/TrayStatusIcon.h"
#include "tests/support/DisplayStackScreen.h"

namespace wgqb::browsertest {

// The icon's window on the screen, in the screen's pixels, once the tray has laid it out: the
// window shows, the icon has taken the tray's thickness as its size, and the tray gives it the
// length its picture at that size asks for. Until then the tray still places and sizes it (it
// starts as a 1x1 window in a corner of the tray's panel), and a click at its middle can miss it.
std::optional<testsupport::ScreenRect> LaidOutTrayIcon(const TGtkStatusIconPeer& peer,
                                                       const testsupport::ScreenProbe& screen);

}  // namespace wgqb::browsertest
