#pragma once

#include <string>
#include <vector>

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
// Read from the environment on every call:
//   CommonAppData          $XDG_DATA_HOME
//   DesktopDirectory       XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop
//   StartMenu, Programs    $XDG_DATA_HOME/applications
//   CommonStartMenu,
//   CommonPrograms         first entry of $XDG_DATA_DIRS + /applications
std::string QueryShellFolder(int csidl);

// The XDG base folders, with the XDG defaults when a variable is unset,
// empty or not an absolute path.
std::string HomeDir();
std::string XdgDataHome();
std::string XdgConfigHome();
std::string FirstXdgDataDir();
std::string XdgDesktopDir();
// The user's own folders (desktop, documents, downloads, music, pictures,
// public, templates, videos): those that user-dirs.dirs names and their
// usual places below the home folder.
std::vector<std::string> XdgUserDirs();
