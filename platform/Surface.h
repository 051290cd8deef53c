/*
 * Ties cairo objects to unique_ptr, so that a handle leaving scope drops the one reference it
 * holds.
 */
#pragma once

#include <cairo.h>

#include <memory>

// Owning handles for cairo objects.
struct TSurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using TSurfacePtr = std::unique_ptr<cairo_surface_t, TSurfaceDeleter>;

struct TCairoDeleter {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using TCairoPtr = std::unique_ptr<cairo_t, TCairoDeleter>;
