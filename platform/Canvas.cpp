#include "platform/Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "platform/GLibHandles.h"
#include "platform/Picture.h"
#include "platform/Surface.h"

namespace {

using LayoutPtr = GObjectPtr<PangoLayout>;

struct FontDescriptionDeleter {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;

struct AttrListDeleter {
  void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};
using AttrListPtr = std::unique_ptr<PangoAttrList, AttrListDeleter>;

// Faces that the windows name, and the fonts that stand in for them here.
std::string_view FontFamilyFor(const std::string& face) {
  if (face == "微软雅黑" || face == "Microsoft YaHei") {
    return "WenQuanYi Micro Hei";
  }
  if (face == "Tahoma") {
    return "DejaVu Sans";
  }
  return face;
}

FontDescriptionPtr DescriptionOf(const TFont& font) {
  FontDescriptionPtr desc(pango_font_description_new());
  pango_font_description_set_family(desc.get(), std::string(FontFamilyFor(font.Name())).c_str());
  int pixels = font.Height() < 0 ? -font.Height() : font.Height();
  pango_font_description_set_absolute_size(desc.get(), (pixels > 0 ? pixels : 11) * PANGO_SCALE);
  pango_font_description_set_weight(desc.get(), font.Style().Contains(TFontStyle::Bold)
                                                    ? PANGO_WEIGHT_BOLD
                                                    : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc.get(), font.Style().Contains(TFontStyle::Italic)
                                                   ? PANGO_STYLE_ITALIC
                                                   : PANGO_STYLE_NORMAL);
  return desc;
}

LayoutPtr LayoutFor(cairo_t* context, const TFont& font, const std::string& text) {
  LayoutPtr layout(pango_cairo_create_layout(context));
  FontDescriptionPtr desc = DescriptionOf(font);
  pango_layout_set_font_description(layout.get(), desc.get());
  if (font.Style().Contains(TFontStyle::Underline)) {
    AttrListPtr attrs(pango_attr_list_new());
    pango_attr_list_insert(attrs.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout.get(), attrs.get());
  }
  pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  return layout;
}

TSize ExtentOf(PangoLayout* layout) {
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  return {width, height};
}

}  // namespace

void SetSourceColor(cairo_t* context, TColor color) {
  cairo_set_source_rgb(context, RedOf(color) / 255.0, GreenOf(color) / 255.0,
                       BlueOf(color) / 255.0);
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) {
  if (context_ == nullptr) {
    return;
  }
  graphic.Draw(context_, rect);
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
  StretchDraw(TRect::FromSize(x, y, graphic.Width(), graphic.Height()), graphic);
}

void TCanvas::FillRect(const TRect& rect) {
  if (context_ == nullptr || brush_.Style == TBrushStyle::Clear) {
    return;
  }
  cairo_save(context_);
  SetSourceColor(context_, brush_.Color);
  cairo_rectangle(context_, rect.Left, rect.Top, rect.Width(), rect.Height());
  cairo_fill(context_);
  cairo_restore(context_);
}

void TCanvas::FillRoundRect(const TRect& rect, int radius) {
  if (context_ == nullptr || brush_.Style == TBrushStyle::Clear || rect.Width() <= 0 ||
      rect.Height() <= 0) {
    return;
  }
  const double r = std::min({radius, rect.Width() / 2, rect.Height() / 2}) * 1.0;
  cairo_save(context_);
  SetSourceColor(context_, brush_.Color);
  cairo_new_sub_path(context_);
  cairo_arc(context_, rect.Right - r, rect.Top + r, r, -M_PI / 2, 0);
  cairo_arc(context_, rect.Right - r, rect.Bottom - r, r, 0, M_PI / 2);
  cairo_arc(context_, rect.Left + r, rect.Bottom - r, r, M_PI / 2, M_PI);
  cairo_arc(context_, rect.Left + r, rect.Top + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(context_);
  cairo_fill(context_);
  cairo_restore(context_);
}

void TCanvas::Rectangle(const TRect& rect) {
  if (context_ == nullptr) {
    return;
  }
  FillRect(rect);
  cairo_save(context_);
  SetSourceColor(context_, pen_.Color);
  cairo_set_line_width(context_, pen_.Width);
  if (pen_.Style == TPenStyle::Dash) {
    const double dashes[] = {6.0, 2.0};
    cairo_set_dash(context_, dashes, 2, 0);
  }
  // Pixel-centred, so a one-pixel outline covers exactly the rectangle's edge.
  double half = pen_.Width / 2.0;
  cairo_rectangle(context_, rect.Left + half, rect.Top + half, rect.Width() - pen_.Width,
                  rect.Height() - pen_.Width);
  cairo_stroke(context_);
  cairo_restore(context_);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (context_ == nullptr) {
    return;
  }
  LayoutPtr layout = LayoutFor(context_, font_, text);
  if (brush_.Style != TBrushStyle::Clear) {
    TSize extent = ExtentOf(layout.get());
    FillRect(TRect::FromSize(x, y, extent.Width, extent.Height));
  }
  cairo_save(context_);
  SetSourceColor(context_, font_.Color());
  cairo_move_to(context_, x, y);
  pango_cairo_show_layout(context_, layout.get());
  cairo_restore(context_);
}

TSize TCanvas::TextExtent(const std::string& text) const {
  return MeasureText(font_, text);
}

int TCanvas::TextHeight(const std::string& text) const {
  return TextExtent(text).Height;
}

int TCanvas::TextWidth(const std::string& text) const {
  return TextExtent(text).Width;
}

TSize TCanvas::MeasureText(const TFont& font, const std::string& text) {
  TSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  TCairoPtr context(cairo_create(surface.get()));
  LayoutPtr layout = LayoutFor(context.get(), font, text);
  return ExtentOf(layout.get());
}
