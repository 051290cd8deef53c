#pragma once

#include <string>

// Removes the launcher's icon from the hicolor theme below `dataHome`
// (normally $XDG_DATA_HOME): exactly the files the installer puts there,
// <size>/apps/wgqb.png for each of its sizes, reached through real folders
// only, and then each of those folders that holds nothing else. Whatever else
// is in the theme (its index, its cache, other icons, links) stays.
void RemoveThemeIcons(const std::string& dataHome);
