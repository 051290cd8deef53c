#pragma once

#include <filesystem>

// The application icon the windows carry, at the given scale: icon/app256.png, icon/app48.png,
// icon/app16.png.
void WriteAppIcons(const std::filesystem::path& folder, int scale);

// The same icon for the desktop's icon theme, in the sizes menus and docks ask for:
// hicolor/<N>x<N>/apps/wgqb.png.
void WriteThemeIcons(const std::filesystem::path& folder);
