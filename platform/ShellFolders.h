#pragma once

#include <string>

// Shell folder identifiers, with the Windows CSIDL values.
namespace Csidl {
inline constexpr int Programs = 2;
inline constexpr int StartMenu = 11;
inline constexpr int DesktopDirectory = 16;
inline constexpr int CommonStartMenu = 22;
inline constexpr int CommonPrograms = 23;
inline constexpr int CommonAppData = 35;
}  // namespace Csidl

// The folder that stands for a shell folder on this desktop, without a
// trailing delimiter; empty for an identifier without a folder here.
// Read from the environment on every call. On Linux (platform/posix/XdgFolders):
//   CommonAppData          $XDG_DATA_HOME
//   DesktopDirectory       XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop
//   StartMenu, Programs    $XDG_DATA_HOME/applications
//   CommonStartMenu,
//   CommonPrograms         first entry of $XDG_DATA_DIRS + /applications
std::string QueryShellFolder(int csidl);
