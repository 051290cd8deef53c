#pragma once

#include <cairo.h>

#include <memory>

#include "platform/Pixels.h"
#include "platform/Types.h"

// Owning handles for cairo objects.
struct TSurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using TSurfacePtr = std::unique_ptr<cairo_surface_t, TSurfaceDeleter>;

struct TCairoDeleter {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using TCairoPtr = std::unique_ptr<cairo_t, TCairoDeleter>;

// An image of `logical` size at an integer device `scale`: it holds logical
// size x scale pixels and is drawn on in logical pixels. An empty size gives
// an empty image.
TSurfacePtr DeviceImage(cairo_format_t format, TSize logical, int scale);

// The device scale of the surface that `context` draws on, as a whole number
// (windows are scaled by integer factors); at least 1.
int DeviceScaleOf(cairo_t* context);

// A surface over the memory of `pixels`, at their device scale, without a
// copy: it must not outlive them, and drawing on it changes them.
TSurfacePtr SurfaceOver(const TPixels& pixels);

// Portable pixels holding a copy of an ARGB32 or RGB24 image surface, at its
// device scale.
TPixels PixelsOf(cairo_surface_t* image);
