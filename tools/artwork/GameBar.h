#pragma once

#include "tools/artwork/Cairo.h"

#include <filesystem>

// Height at which the game window shows its title-bar picture (the picture is stretched).
constexpr double kTitleBarShownHeight = 33;

// The title bar's vertical colours, from its top (0) to its bottom (1). The buttons paint the
// same gradient behind their glyphs so that they sit seamlessly on the stretched bar.
void AddTitleBarStops(cairo_pattern_t* pattern);

// main/title.jpg (1500 x 50), main/foot.png (712 x 11), main/logo.png (24 x 24).
void WriteGameBar(const std::filesystem::path& folder, int scale);
