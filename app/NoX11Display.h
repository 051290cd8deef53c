#pragma once

#include <string>

// Tells the user that the launcher found no X display to run on: on standard
// error, and in a message box when GTK can still reach the user another way
// (a Wayland session without XWayland). Returns the exit code, 1.
int ReportNoX11Display(const std::string& reason);
