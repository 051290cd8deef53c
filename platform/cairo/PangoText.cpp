/*
 * Turns a font and a string into a pango layout, then either paints it or measures it. Both entry
 * points build their layout through LayoutFor, so on the same context the measured text is set up
 * exactly like the drawn text. A layout lives for one call only; nothing is cached between calls.
 */
#include "platform/cairo/PangoText.h"

#include <pango/pangocairo.h>

#include <memory>
#include <string_view>

#include "platform/glib/GLibHandles.h"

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
  // The result may point into `face`, so it is valid only as long as that string.
  return face;
}

FontDescriptionPtr DescriptionOf(const TFont& font) {
  FontDescriptionPtr desc(pango_font_description_new());
  // The copy gives pango a zero-terminated name, which a string_view does not promise.
  pango_font_description_set_family(desc.get(), std::string(FontFamilyFor(font.Name())).c_str());
  int pixels = font.Height() < 0 ? -font.Height() : font.Height();
  // Pango counts 1024 units to a pixel. The sign of the height is dropped: -16 and 16 both give
  // 16384, and a height of 0 falls back to 11 pixels.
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
    // The list takes over the attribute, and the layout keeps its own reference to the list, so
    // `attrs` may go at the end of this block.
    pango_attr_list_insert(attrs.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout.get(), attrs.get());
  }
  pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  return layout;
}

}  // namespace

void ShowText(cairo_t* context, const TFont& font, const std::string& text) {
  LayoutPtr layout = LayoutFor(context, font, text);
  pango_cairo_show_layout(context, layout.get());
}

TSize TextExtentOn(cairo_t* context, const TFont& font, const std::string& text) {
  LayoutPtr layout = LayoutFor(context, font, text);
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout.get(), &width, &height);
  return {width, height};
}
