// The painting service of the Linux host: canvases on portable pixels and
// text measured without a window, over cairo and pango.

#include <cairo.h>

#include <memory>
#include <utility>

#include "platform/CanvasPeer.h"
#include "platform/Pixels.h"
#include "platform/cairo/CairoCanvas.h"
#include "platform/cairo/PangoText.h"
#include "platform/cairo/Surface.h"

namespace {

// Owns the surface and the context over the pixels it draws on.
class TPixelCanvas : public TCairoCanvas {
 public:
  TPixelCanvas(TCairoPtr context, TSurfacePtr surface)
      : TCairoCanvas(context.get()), surface_(std::move(surface)), context_(std::move(context)) {}

 private:
  TSurfacePtr surface_;
  TCairoPtr context_;
};

}  // namespace

std::unique_ptr<ICanvasPeer> CanvasPeerOnPixels(TPixels& pixels) {
  TSurfacePtr surface = SurfaceOver(pixels);
  TCairoPtr context(cairo_create(surface.get()));
  return std::make_unique<TPixelCanvas>(std::move(context), std::move(surface));
}

TSize MeasureTextExtent(const TFont& font, const std::string& text) {
  TSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  TCairoPtr context(cairo_create(surface.get()));
  return TextExtentOn(context.get(), font, text);
}
