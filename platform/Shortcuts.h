#pragma once

#include <string>

// Shortcuts: the files on the desktop and in the menus that start a program.

// The absolute path of the program the shortcut starts; empty when the file
// is no shortcut that starts a program, cannot be read, or names a program
// that cannot be found.
std::string ShortcutProgram(const std::string& link);

// Takes the shortcut out of the desktop's favourites (the dock or taskbar),
// where the desktop keeps them; silently nothing elsewhere.
void RemoveFromDesktopFavourites(const std::string& link);
