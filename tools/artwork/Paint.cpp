/*
 * Holds the drawing helpers shared by the artwork painters: colours and gradients, rounded
 * outlines, text, blur and flattening. The path helpers only add to the cairo path, and the caller
 * then sets a source and fills or strokes. Text drawing and measuring build their layout in the
 * same way, so measured sizes match what is drawn. Blur and Flatten work on a whole Picture at its
 * real pixel size, whereas the other helpers take coordinates in the units of the context.
 */
#include "tools/artwork/Paint.h"

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

constexpr const char* kFontFamily = "WenQuanYi Micro Hei";

LayoutPtr MakeLayout(cairo_t* cr, const std::string& text, double pixelSize, bool bold) {
  LayoutPtr layout{pango_cairo_create_layout(cr)};
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  // Unhinted metrics keep glyph advances from being rounded to whole pixels, so text keeps its
  // proportions at different scales.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
  cairo_font_options_destroy(options);
  // Pango caches what it derives from the context, so the layout must be told that the font
  // options changed.
  pango_layout_context_changed(layout.get());

  FontDescriptionPtr font{pango_font_description_from_string(kFontFamily)};
  // An absolute size is in device units rather than points, given in Pango units: 13 pixels become
  // 13 * 1024 = 13312.
  pango_font_description_set_absolute_size(font.get(), pixelSize * PANGO_SCALE);
  pango_font_description_set_weight(font.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_text(layout.get(), text.c_str(), -1);
  return layout;
}

// Replaces each value by the mean of its 2 * radius + 1 neighbours in the row. A running sum makes
// the cost independent of the radius, and positions beyond an end repeat the edge value. With
// radius 1 the row 0, 0, 9, 0 becomes 0, 3, 3, 3.
void BoxBlurRows(std::vector<double>& channel, int width, int height, int radius) {
  // Results are collected here because the running sum still has to subtract the old values from
  // the line.
  std::vector<double> row(width);
  for (int y = 0; y < height; ++y) {
    double* line = &channel[static_cast<size_t>(y) * width];
    double sum = 0;
    for (int x = -radius; x <= radius; ++x) {
      sum += line[std::clamp(x, 0, width - 1)];
    }
    for (int x = 0; x < width; ++x) {
      row[x] = sum / (2 * radius + 1);
      // Moves the window one step right by adding the value that enters and dropping the one that
      // leaves.
      sum += line[std::min(x + radius + 1, width - 1)] - line[std::max(x - radius, 0)];
    }
    std::copy(row.begin(), row.end(), line);
  }
}

// Swaps rows and columns, so the channel is height wide and width high afterwards and later calls
// must pass the sizes swapped. In a 3 x 2 channel the value at index 2 (x 2, y 0) moves to index
// 4.
void Transpose(std::vector<double>& channel, int width, int height) {
  std::vector<double> out(channel.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      out[static_cast<size_t>(x) * height + y] = channel[static_cast<size_t>(y) * width + x];
    }
  }
  channel.swap(out);
}

}  // namespace

void SetColour(cairo_t* cr, Rgb colour, double alpha) {
  cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void AddStop(cairo_pattern_t* pattern, double offset, Rgb colour, double alpha) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, colour.r, colour.g, colour.b, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double width, double height, double radius) {
  constexpr double kQuarter = std::numbers::pi / 2;
  // Prevents a line from an earlier current point to the first arc. The arcs run clockwise from
  // the top right corner, and cairo adds the straight sides between them.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + width - radius, y + radius, radius, -kQuarter, 0);
  cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, kQuarter);
  cairo_arc(cr, x + radius, y + height - radius, radius, kQuarter, 2 * kQuarter);
  cairo_arc(cr, x + radius, y + radius, radius, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr);
}

PatternPtr GoldGradient(double top, double bottom) {
  PatternPtr gold{cairo_pattern_create_linear(0, top, 0, bottom)};
  AddStop(gold.get(), 0.0, kGoldPale);
  // The quick change from gold to bronze around the middle gives the look of a metal edge. Over
  // 100 pixels it takes place between 45 and 55.
  AddStop(gold.get(), 0.45, kGold);
  AddStop(gold.get(), 0.55, kBronze);
  AddStop(gold.get(), 1.0, kGold);
  return gold;
}

double TextPath(cairo_t* cr, const std::string& text, double pixelSize, double x, double y,
                Align align, bool bold) {
  LayoutPtr layout = MakeLayout(cr, text, pixelSize, bold);
  PangoRectangle ink;
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
  double left = x;
  if (align == Align::Center) {
    // With a text 51 pixels wide and x at 100, the left edge is 74.5.
    left = x - logical.width / 2.0;
  } else if (align == Align::Right) {
    left = x - logical.width;
  }
  cairo_move_to(cr, left, y);
  pango_cairo_layout_path(cr, layout.get());
  return logical.width;
}

void MeasureText(cairo_t* cr, const std::string& text, double pixelSize, bool bold, double& width,
                 double& height) {
  LayoutPtr layout = MakeLayout(cr, text, pixelSize, bold);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
  width = logical.width;
  height = logical.height;
}

void Blur(Picture& picture, int radius) {
  cairo_surface_t* surface = picture.surface.get();
  cairo_surface_flush(surface);
  const int width = picture.PixelWidth();
  const int height = picture.PixelHeight();
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // Half the radius in real pixels, used for each of the three passes: 26 gives 13 at scale 1 and
  // 26 at scale 2. The minimum of 1 keeps small radii from having no effect.
  const int passRadius = std::max(1, radius * picture.scale / 2);
  // All four bytes, alpha included, are blurred alike. As the colours are premultiplied,
  // transparent pixels add no colour of their own.
  for (int byte = 0; byte < 4; ++byte) {
    std::vector<double> channel(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        channel[static_cast<size_t>(y) * width + x] = data[y * stride + x * 4 + byte];
      }
    }
    for (int pass = 0; pass < 3; ++pass) {
      BoxBlurRows(channel, width, height, passRadius);
    }
    // Turning the channel lets the row blur handle the columns too; the second call turns it back.
    Transpose(channel, width, height);
    for (int pass = 0; pass < 3; ++pass) {
      BoxBlurRows(channel, height, width, passRadius);
    }
    Transpose(channel, height, width);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const double value = channel[static_cast<size_t>(y) * width + x];
        // Adding 0.5 before the cast rounds to the nearest value, so 127.6 is stored as 128.
        data[y * stride + x * 4 + byte] = static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, 255.0));
      }
    }
  }
  cairo_surface_mark_dirty(surface);
}

void Flatten(Picture& picture, Rgb background) {
  Picture flat = MakePicture(picture.width, picture.height, picture.scale);
  SetColour(flat.cr.get(), background);
  cairo_paint(flat.cr.get());
  cairo_set_source_surface(flat.cr.get(), picture.surface.get(), 0, 0);
  cairo_paint(flat.cr.get());
  // The old surface and context are replaced here, so pointers taken from the picture earlier must
  // not be used afterwards.
  picture = std::move(flat);
}
