#pragma once

#include "platform/Pixels.h"
#include "platform/Types.h"

// `source` scaled to `size` device pixels, bilinearly filtered between pixel
// centres and padded at the edges, as cairo's filter draws pictures on Linux.
// GDI+ itself filters differently on Windows and under Wine; scaling here
// gives both the same pixels.
TPixels BilinearScale(const TPixels& source, TSize size);
