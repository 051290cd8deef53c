#pragma once

#include <string>
#include <vector>

// Shortcuts: the files on the desktop and in the menus that start a program.

// The files directly in `folder` that are shortcuts by their name (on Linux
// desktop entries, "*.desktop"), folders and links to folders left out, in
// the order the folder lists them; none when it cannot be listed.
std::vector<std::string> ShortcutFilesIn(const std::string& folder);

// The absolute path of the program the shortcut starts; empty when the file
// is no shortcut that starts a program, cannot be read, or names a program
// that cannot be found.
std::string ShortcutProgram(const std::string& link);

// Takes the shortcut out of the desktop's favourites (the dock or taskbar),
// where the desktop keeps them; silently nothing elsewhere.
void RemoveFromDesktopFavourites(const std::string& link);
