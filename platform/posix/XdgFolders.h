#pragma once

// The XDG folders that stand for the shell folders on Linux, for the code
// that still needs them by name.

#include <string>
#include <vector>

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
