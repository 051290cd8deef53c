/*
 * Writes the emblem as PNG files in fixed sets of sizes, leaving the drawing to WriteEmblem.
 */
#include "tools/artwork/AppIcons.h"

#include "tools/artwork/Emblem.h"

#include <string>

void WriteAppIcons(const std::filesystem::path& folder, int scale) {
  for (int size : {256, 48, 16}) {
    WriteEmblem(size, scale, folder / "icon" / ("app" + std::to_string(size) + ".png"));
  }
}

void WriteThemeIcons(const std::filesystem::path& folder) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    // Scale stays 1 because the folder names the real pixels: 48x48 holds 48 a side.
    WriteEmblem(size, 1, folder / "hicolor" / square / "apps" / "wgqb.png");
  }
}
