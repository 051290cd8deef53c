#pragma once

#include <stdexcept>

// No X display could be opened: DISPLAY is unset or names no reachable server.
class TNoX11Display : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Starts GTK on its X11 backend, whatever GDK_BACKEND asks for. The launcher
// places its own top-level windows and asks the X server for the foreground
// window and the work area, none of which a Wayland client may do; in a
// Wayland session it therefore runs through XWayland. Throws TNoX11Display
// when no X display opens.
void StartGtkOnX11();

// After StartGtkOnX11 failed: opens GTK's default display on its Wayland
// backend, only so that a message can still reach the user. False when that
// fails too.
bool StartGtkForMessagesOnly();
