#pragma once

#include <string>
#include <vector>

// What the launcher's installation holds on this system beyond its folder,
// its shortcuts and its session start entry, as the host knows it. Removals
// are silent about their failures.

// The host's own files that an installation keeps beside the program, by
// name relative to the program's folder (on Linux the web engine module).
std::vector<std::string> HostFilesBesideProgram();

// Removes the machine-wide registration of the installed program `title`
// (on Linux the desktop entry of that name directly in the all-users
// applications folder); only a user with the right to change it removes it.
void RemoveUninstallEntry(const std::string& title);

// Removes what the launcher's web view set for the program file `program`
// (a file name) in the user's settings of the system's web browser: on
// Windows the browser control's feature values for it, and each feature's
// key that is left empty; nothing on Linux, where the web view sets none.
void RemoveBrowserSettings(const std::string& program);

// Removes the launcher's icons that the installer gave the desktop (on Linux
// its icon in the user's hicolor theme, see platform/posix/ThemeIcons.h), and
// nothing else.
void RemoveDesktopIcons();
