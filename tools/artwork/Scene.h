#pragma once

#include "tools/artwork/LoginLayout.h"

#include <cairo.h>

// The night harbour in the fog with the game's title, filling the box with rounded corners.
void DrawHarbourScene(cairo_t* cr, const Box& box);
