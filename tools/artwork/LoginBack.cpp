/*
 * Paints the login window's background from back to front on one picture. The shadow and halo come
 * first, because the panel body then covers their inner part and leaves only the soft rim visible.
 * Scene, border, header, browser frame and footer follow on top of the body. Positions come from
 * the shared layout boxes in design pixels, so the artwork follows the window's own rectangles.
 * Soft effects are drawn on separate layers, blurred there and then painted onto the picture,
 * which keeps the blur away from what is already drawn.
 */
#include "tools/artwork/LoginBack.h"

#include "tools/artwork/Emblem.h"
#include "tools/artwork/LoginLayout.h"
#include "tools/artwork/Paint.h"
#include "tools/artwork/Scene.h"

namespace {

// Outer corner radius of the panel; the border and halo derive theirs from it so that the curves
// stay roughly parallel.
constexpr double kPanelRadius = 16;

void DrawShadow(cairo_t* cr) {
  // A separate layer is needed because Blur works on a whole picture. The shape sits 10 pixels
  // lower than the panel, so more of the shadow shows below it than above.
  Picture shadow = MakeLayer(cr, kLoginWidth, kLoginHeight);
  RoundedRect(shadow.cr.get(), kPanelBox.left, kPanelBox.top + 10, kPanelBox.Width(),
              kPanelBox.Height(), kPanelRadius);
  cairo_set_source_rgba(shadow.cr.get(), 0, 0, 0, 0.75);
  cairo_fill(shadow.cr.get());
  Blur(shadow, 26);
  cairo_set_source_surface(cr, shadow.surface.get(), 0, 0);
  cairo_paint(cr);

  // A faint brass halo that lifts the panel off a dark desktop.
  Picture halo = MakeLayer(cr, kLoginWidth, kLoginHeight);
  // The outline runs 2 pixels outside the panel, so the 6 pixel line reaches from 1 pixel inside
  // the edge to 5 pixels outside before it is blurred.
  RoundedRect(halo.cr.get(), kPanelBox.left - 2, kPanelBox.top - 2, kPanelBox.Width() + 4,
              kPanelBox.Height() + 4, kPanelRadius + 2);
  SetColour(halo.cr.get(), kGold, 0.22);
  cairo_set_line_width(halo.cr.get(), 6);
  cairo_stroke(halo.cr.get());
  Blur(halo, 14);
  cairo_set_source_surface(cr, halo.surface.get(), 0, 0);
  cairo_paint(cr);
}

void DrawPanelBody(cairo_t* cr) {
  RoundedRect(cr, kPanelBox.left, kPanelBox.top, kPanelBox.Width(), kPanelBox.Height(),
              kPanelRadius);
  PatternPtr body{cairo_pattern_create_linear(0, kPanelBox.top, 0, kPanelBox.bottom)};
  AddStop(body.get(), 0.0, kNavyLight);
  AddStop(body.get(), 0.25, kNavy);
  AddStop(body.get(), 1.0, kNavyDeep);
  cairo_set_source(cr, body.get());
  cairo_fill(cr);

  // Faint swell lines across the right part, like a chart of the harbour.
  cairo_save(cr);
  // Limits the rings to the area right of the scene, x 380 to 960. The save and restore around
  // this step keep the clip from affecting later drawing.
  cairo_rectangle(cr, kSceneBox.right, kPanelBox.top, kPanelBox.right - kSceneBox.right,
                  kPanelBox.Height());
  cairo_clip(cr);
  for (int ring = 1; ring < 14; ++ring) {
    // Starts each ring afresh; without it cairo would join the end of one ring to the start of the
    // next with a line. The 13 radii run from 48 to 624, and 6.3 is just over a full turn.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 930, 600, ring * 48.0, 0, 6.3);
  }
  SetColour(cr, kMist, 0.035);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawPanelBorder(cairo_t* cr) {
  // A 3 pixel line centred 1.5 pixels inside the edge covers exactly the outermost 3 pixels of the
  // panel. The thin second line below, at 6.5, covers pixels 6 to 7, and its half-pixel offset
  // keeps it crisp.
  RoundedRect(cr, kPanelBox.left + 1.5, kPanelBox.top + 1.5, kPanelBox.Width() - 3,
              kPanelBox.Height() - 3, kPanelRadius - 1);
  PatternPtr gold = GoldGradient(kPanelBox.top, kPanelBox.bottom);
  cairo_set_source(cr, gold.get());
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  RoundedRect(cr, kPanelBox.left + 6.5, kPanelBox.top + 6.5, kPanelBox.Width() - 13,
              kPanelBox.Height() - 13, kPanelRadius - 5);
  SetColour(cr, kGold, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The size is the distance from the centre to each tip, so the diamond is twice that wide and
// high.
void DrawDiamond(cairo_t* cr, double x, double y, double size) {
  cairo_move_to(cr, x, y - size);
  cairo_line_to(cr, x + size, y);
  cairo_line_to(cr, x, y + size);
  cairo_line_to(cr, x - size, y);
  cairo_close_path(cr);
  SetColour(cr, kGoldPale);
  cairo_fill(cr);
}

void DrawBrowserFrame(cairo_t* cr) {
  const Box& box = kBrowserBox;
  Picture glow = MakeLayer(cr, kLoginWidth, kLoginHeight);
  cairo_rectangle(glow.cr.get(), box.left - 6, box.top - 6, box.Width() + 12, box.Height() + 12);
  SetColour(glow.cr.get(), kSteel, 0.9);
  cairo_set_line_width(glow.cr.get(), 6);
  cairo_stroke(glow.cr.get());
  Blur(glow, 12);
  cairo_set_source_surface(cr, glow.surface.get(), 0, 0);
  cairo_paint(cr);

  RoundedRect(cr, box.left - 7.5, box.top - 7.5, box.Width() + 15, box.Height() + 15, 6);
  PatternPtr gold = GoldGradient(box.top - 8, box.bottom + 8);
  cairo_set_source(cr, gold.get());
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_rectangle(cr, box.left - 3, box.top - 3, box.Width() + 6, box.Height() + 6);
  SetColour(cr, kNavyDeep);
  cairo_fill(cr);
  cairo_rectangle(cr, box.left - 2.5, box.top - 2.5, box.Width() + 5, box.Height() + 5);
  SetColour(cr, kGold, 0.45);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  // The status text's own background colour, so that its box does not show before the page.
  cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
  SetColour(cr, kPanelInk);
  cairo_fill(cr);

  // Visits the four corners of the gold outline, using the same 7.5 offset, and covers its rounded
  // corners with diamonds. Change both offsets together.
  for (double x : {box.left - 7.5, box.right + 7.5}) {
    for (double y : {box.top - 7.5, box.bottom + 7.5}) {
      DrawDiamond(cr, x, y, 5);
    }
  }
}

// The y value is the top of the text box, not the baseline. Filling uses up the path, so each call
// starts clean for the next one.
void FillText(cairo_t* cr, const std::string& text, double size, double x, double y, Align align,
              Rgb colour, double alpha, bool bold = false) {
  TextPath(cr, text, size, x, y, align, bold);
  SetColour(cr, colour, alpha);
  cairo_fill(cr);
}

void DrawHeader(cairo_t* cr) {
  const double left = kBrowserBox.left - 6;
  DrawEmblem(cr, left + 14, 152, 26);
  FillText(cr, "星樂遊戲中心", 17, left + 34, 141, Align::Left, kGoldPale, 1.0, true);
  FillText(cr, "官方微端", 12, left + 142, 146, Align::Left, kMist, 0.8);

  // A slim brass rule between the title row and the link row.
  PatternPtr rule{cairo_pattern_create_linear(left, 0, kServiceBox.right, 0)};
  // The rule fades in over the first 15 percent of its length and out over the last 15 percent,
  // because the end stops have zero alpha.
  AddStop(rule.get(), 0.0, kGold, 0.0);
  AddStop(rule.get(), 0.15, kGold, 0.7);
  AddStop(rule.get(), 0.85, kGold, 0.7);
  AddStop(rule.get(), 1.0, kGold, 0.0);
  cairo_rectangle(cr, left, 168, kServiceBox.right - left, 1);
  cairo_set_source(cr, rule.get());
  cairo_fill(cr);

  // The news ticker between the link buttons.
  const double middle = (kPayBox.right + kForumBox.left) / 2.0;
  // The ticker box fills the gap between the pay and forum buttons less 10 pixels on each side, so
  // it moves and resizes with them.
  RoundedRect(cr, kPayBox.right + 10, kPayBox.top + 3, kForumBox.left - kPayBox.right - 20,
              kPayBox.Height() - 6, 11);
  SetColour(cr, kNavyDeep, 0.75);
  // Keeps the path so that the same outline can be stroked in gold afterwards.
  cairo_fill_preserve(cr);
  SetColour(cr, kGold, 0.4);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  FillText(cr, "新服「霧都之心」火熱開啟", 12, middle, kPayBox.top + 6, Align::Center, kGoldPale,
           0.95);
}

// Lines are centred on the browser area, not on the panel. Their y values are fixed, so they do
// not follow a change of the layout boxes.
void DrawFooter(cairo_t* cr) {
  const double middle = (kBrowserBox.left + kBrowserBox.right) / 2.0;
  FillText(cr, "抵制不良遊戲，拒絕盜版遊戲。注意自我保護，謹防受騙上當。", 11, middle, 528,
           Align::Center, kMist, 0.75);
  FillText(cr, "適度遊戲益腦，沉迷遊戲傷身。合理安排時間，享受健康生活。", 11, middle, 544,
           Align::Center, kMist, 0.75);
  FillText(cr, "© 星樂遊戲　版權所有", 11, middle, 568, Align::Center, kGold, 0.6);
}

}  // namespace

Picture DrawLoginBack(int scale) {
  Picture art = MakePicture(kLoginWidth, kLoginHeight, scale);
  cairo_t* cr = art.cr.get();
  DrawShadow(cr);
  DrawPanelBody(cr);
  DrawHarbourScene(cr, kSceneBox);
  DrawPanelBorder(cr);
  DrawHeader(cr);
  DrawBrowserFrame(cr);
  DrawFooter(cr);
  return art;
}
