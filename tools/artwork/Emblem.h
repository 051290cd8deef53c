#pragma once

#include <cairo.h>

#include <filesystem>

// The game's emblem: a brass-ringed night-blue badge with an anchor and a guiding star.
// Drawn centred on (centreX, centreY) with the given diameter; small sizes get bolder strokes.
void DrawEmblem(cairo_t* cr, double centreX, double centreY, double diameter);

// The emblem alone as a square PNG picture of the given size at the given scale.
void WriteEmblem(int size, int scale, const std::filesystem::path& path);
