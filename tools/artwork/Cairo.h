#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>

// Owning handles for the cairo and pango objects the painters create.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct PatternDeleter {
  void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
struct FontDescriptionDeleter {
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;

// A transparent ARGB32 picture and a context drawing on it. Width and height are the design's
// pixels; the surface holds `scale` pixels for each of them and is drawn on in design pixels.
struct Picture {
  SurfacePtr surface;
  ContextPtr cr;
  int width;
  int height;
  int scale;

  int PixelWidth() const { return width * scale; }
  int PixelHeight() const { return height * scale; }
};

Picture MakePicture(int width, int height, int scale);

// A picture at the scale of the surface that `cr` draws on, to be painted back onto it.
Picture MakeLayer(cairo_t* cr, int width, int height);

// A copy of the rectangle (x, y, width, height) of a picture, at its scale.
Picture CropPicture(const Picture& source, int x, int y, int width, int height);
