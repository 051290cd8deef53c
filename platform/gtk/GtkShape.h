#pragma once

#include <cairo.h>

#include "platform/Types.h"
#include "platform/gtk/GtkHandles.h"

// Window shapes computed from painted pixels (ARGB32 or RGB24 image surfaces).

// Every pixel whose colour is not `key`: what a colour-keyed window keeps.
CairoRegionPtr RegionWithoutColor(cairo_surface_t* image, TColor key);
// Every pixel with some opacity: what a per-pixel-alpha window keeps for input.
CairoRegionPtr RegionWithAlpha(cairo_surface_t* image);
