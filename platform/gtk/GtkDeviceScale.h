#pragma once

#include <cairo.h>

#include "platform/Types.h"
#include "platform/cairo/Surface.h"
#include "platform/gtk/GtkHandles.h"

// Conversions from the logical pixels that the layers above the backend use
// to the device pixels of a window at an integer scale (GDK_SCALE).

// `logical` with every rectangle multiplied by `scale`.
CairoRegionPtr DeviceRegion(const cairo_region_t* logical, int scale);
