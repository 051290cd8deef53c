/*
 * Paints a night seascape with cairo from back to front, each layer covering part of what lies
 * beneath it. The scene function works out the horizon and the moon's column once and passes them
 * to the helpers, so that water, rocks, ship and reflections agree. The horizon follows the box's
 * height, while other offsets are fixed distances from it or from the box's edges. Fog and the
 * title's halo are blurred on layers of their own before they reach the picture.
 */
#include "tools/artwork/Scene.h"

#include "tools/artwork/Emblem.h"
#include "tools/artwork/Paint.h"

#include <cstdint>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// A fixed-seed generator, so that every run draws the same stars and ripples.
class Dice {
 public:
  // The state advances by a multiply and an add that wrap modulo 2^64, as unsigned arithmetic
  // defines. Its upper 53 bits, as many as a double holds exactly, are divided by 2^53, so the
  // result is at least 0 and below 1.
  double Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53);
  }
  double Between(double low, double high) { return low + (high - low) * Next(); }

 private:
  // Each Dice begins here, so sky, water and fog replay the same sequence from its start. An extra
  // draw in one function shifts its own later draws and leaves the other two unchanged.
  uint64_t state_ = 0x5EED0F4A12B0ULL;
};

void DrawSky(cairo_t* cr, const Box& box, double horizon) {
  PatternPtr sky{cairo_pattern_create_linear(0, box.top, 0, horizon)};
  AddStop(sky.get(), 0.0, Rgb{0.020, 0.040, 0.110});
  AddStop(sky.get(), 0.6, Rgb{0.060, 0.130, 0.250});
  AddStop(sky.get(), 1.0, Rgb{0.200, 0.330, 0.430});
  cairo_rectangle(cr, box.left, box.top, box.Width(), horizon - box.top);
  cairo_set_source(cr, sky.get());
  cairo_fill(cr);

  Dice dice;
  for (int star = 0; star < 70; ++star) {
    const double x = dice.Between(box.left, box.right);
    const double y = dice.Between(box.top, horizon - 60);
    const double size = dice.Between(0.4, 1.3);
    cairo_arc(cr, x, y, size, 0, 2 * kPi);
    SetColour(cr, kIvory, dice.Between(0.3, 0.9));
    cairo_fill(cr);
  }
}

void DrawMoon(cairo_t* cr, double x, double y, double radius) {
  // The gradient runs from the moon's rim to four radii, the same reach as the arc, so the glow
  // ends without an edge: radius 26 gives a halo out to 104. The disc drawn next hides the part
  // inside the rim.
  PatternPtr glow{cairo_pattern_create_radial(x, y, radius, x, y, radius * 4)};
  AddStop(glow.get(), 0.0, kGoldPale, 0.35);
  AddStop(glow.get(), 1.0, kGoldPale, 0.0);
  cairo_arc(cr, x, y, radius * 4, 0, 2 * kPi);
  cairo_set_source(cr, glow.get());
  cairo_fill(cr);
  PatternPtr disc{cairo_pattern_create_radial(x - radius * 0.3, y - radius * 0.3, 0, x, y, radius)};
  AddStop(disc.get(), 0.0, Rgb{1.0, 0.985, 0.93});
  AddStop(disc.get(), 1.0, Rgb{0.93, 0.86, 0.68});
  cairo_arc(cr, x, y, radius, 0, 2 * kPi);
  cairo_set_source(cr, disc.get());
  cairo_fill(cr);
}

// Each silhouette is closed along the horizon, where the water begins. At 58 px from the box's
// left edge the curve runs about 127 px above the horizon, so the lighthouse, whose foot is at
// 112, is rooted in the rock. Check that foot when reshaping the curve.
void DrawCliffs(cairo_t* cr, const Box& box, double horizon) {
  cairo_move_to(cr, box.left, horizon);
  cairo_line_to(cr, box.left, horizon - 150);
  cairo_curve_to(cr, box.left + 30, horizon - 170, box.left + 60, horizon - 120, box.left + 80,
                 horizon - 110);
  cairo_curve_to(cr, box.left + 110, horizon - 90, box.left + 130, horizon - 40, box.left + 170,
                 horizon - 20);
  cairo_line_to(cr, box.left + 190, horizon);
  cairo_close_path(cr);
  SetColour(cr, Rgb{0.030, 0.060, 0.120});
  cairo_fill(cr);

  cairo_move_to(cr, box.right, horizon);
  cairo_line_to(cr, box.right, horizon - 70);
  cairo_curve_to(cr, box.right - 40, horizon - 95, box.right - 70, horizon - 40, box.right - 120,
                 horizon - 25);
  cairo_line_to(cr, box.right - 160, horizon);
  cairo_close_path(cr);
  SetColour(cr, Rgb{0.050, 0.090, 0.160});
  cairo_fill(cr);
}

void DrawLighthouse(cairo_t* cr, double x, double base) {
  // Beam first, so the tower stands in front of it.
  cairo_move_to(cr, x, base - 66);
  cairo_line_to(cr, x + 230, base - 120);
  cairo_line_to(cr, x + 230, base - 40);
  cairo_close_path(cr);
  PatternPtr beam{cairo_pattern_create_linear(x, 0, x + 230, 0)};
  AddStop(beam.get(), 0.0, kGoldPale, 0.45);
  AddStop(beam.get(), 1.0, kGoldPale, 0.0);
  cairo_set_source(cr, beam.get());
  cairo_fill(cr);

  cairo_move_to(cr, x - 9, base);
  cairo_line_to(cr, x - 5, base - 58);
  cairo_line_to(cr, x + 5, base - 58);
  cairo_line_to(cr, x + 9, base);
  cairo_close_path(cr);
  SetColour(cr, Rgb{0.060, 0.090, 0.150});
  cairo_fill(cr);
  cairo_rectangle(cr, x - 6, base - 70, 12, 10);
  SetColour(cr, kGoldPale);
  cairo_fill(cr);
  cairo_move_to(cr, x - 8, base - 70);
  cairo_line_to(cr, x, base - 80);
  cairo_line_to(cr, x + 8, base - 70);
  cairo_close_path(cr);
  SetColour(cr, Rgb{0.060, 0.090, 0.150});
  cairo_fill(cr);
}

// A square sail hung from a yard: straight head, bellied foot.
void SailPath(cairo_t* cr, double mastX, double top, double bottom, double halfWidth) {
  // The foot's corners lie 15% further out than the head's, and its control points are 6 px
  // higher, which lifts its middle by 4.5 px. The path is left current for the caller to fill.
  const double footHalf = halfWidth * 1.15;
  cairo_move_to(cr, mastX - halfWidth, top);
  cairo_line_to(cr, mastX + halfWidth, top);
  cairo_curve_to(cr, mastX + halfWidth + 3, (top + bottom) / 2, mastX + footHalf, bottom - 2,
                 mastX + footHalf, bottom);
  cairo_curve_to(cr, mastX + footHalf * 0.4, bottom - 6, mastX - footHalf * 0.4, bottom - 6,
                 mastX - footHalf, bottom);
  cairo_curve_to(cr, mastX - footHalf, bottom - 2, mastX - halfWidth - 3, (top + bottom) / 2,
                 mastX - halfWidth, top);
  cairo_close_path(cr);
}

void DrawShip(cairo_t* cr, double x, double waterline) {
  const Rgb hull{0.035, 0.050, 0.090};
  cairo_move_to(cr, x - 70, waterline - 22);
  cairo_line_to(cr, x + 78, waterline - 26);
  cairo_curve_to(cr, x + 66, waterline - 6, x + 50, waterline, x + 30, waterline);
  cairo_line_to(cr, x - 52, waterline);
  cairo_curve_to(cr, x - 62, waterline - 8, x - 68, waterline - 14, x - 70, waterline - 22);
  cairo_close_path(cr);
  SetColour(cr, hull);
  // The path has to survive the fill, because the gold outline strokes the same shape.
  cairo_fill_preserve(cr);
  SetColour(cr, kGold, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  struct Mast {
    double offset, height, halfWidth;
  };
  for (Mast mast : {Mast{-38, 92, 17}, Mast{2, 124, 21}, Mast{40, 98, 16}}) {
    const double mastX = x + mast.offset;
    const double foot = waterline - 22;
    cairo_move_to(cr, mastX, foot);
    cairo_line_to(cr, mastX, foot - mast.height);
    SetColour(cr, hull);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The mast's tip stands 8 px above the top yard. On the 124 px mast the lowest sail ends at
    // 0.90 of that height, 4.4 px above the foot; on a mast shorter than 80 px it would hang below
    // the foot.
    const double top = foot - mast.height + 8;
    const double tiers[][2] = {{0.0, 0.30}, {0.33, 0.62}, {0.65, 0.90}};
    for (int tier = 0; tier < 3; ++tier) {
      const double sailTop = top + tiers[tier][0] * mast.height;
      const double sailBottom = top + tiers[tier][1] * mast.height;
      const double halfWidth = mast.halfWidth * (0.7 + tier * 0.15);
      SailPath(cr, mastX, sailTop, sailBottom, halfWidth);
      PatternPtr sail{cairo_pattern_create_linear(mastX - halfWidth, 0, mastX + halfWidth, 0)};
      AddStop(sail.get(), 0.0, Rgb{0.50, 0.58, 0.68}, 0.92);
      AddStop(sail.get(), 0.6, Rgb{0.82, 0.84, 0.82}, 0.92);
      AddStop(sail.get(), 1.0, Rgb{0.93, 0.88, 0.74}, 0.92);
      cairo_set_source(cr, sail.get());
      cairo_fill(cr);
      cairo_move_to(cr, mastX - halfWidth - 2, sailTop);
      cairo_line_to(cr, mastX + halfWidth + 2, sailTop);
      SetColour(cr, hull);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
  }
  // Flag on the main mast and a lantern at the stern.
  cairo_move_to(cr, x + 2, waterline - 146);
  // The flag repeats the middle mast's figures by hand: offset 2, and a tip 22 + 124 = 146 above
  // the waterline. Change them together.
  cairo_line_to(cr, x + 18, waterline - 142);
  cairo_line_to(cr, x + 2, waterline - 138);
  SetColour(cr, Rgb{0.75, 0.18, 0.15});
  cairo_fill(cr);
  PatternPtr lantern{
      cairo_pattern_create_radial(x - 62, waterline - 30, 0, x - 62, waterline - 30, 12)};
  AddStop(lantern.get(), 0.0, kGoldPale, 1.0);
  AddStop(lantern.get(), 1.0, kGold, 0.0);
  cairo_arc(cr, x - 62, waterline - 30, 12, 0, 2 * kPi);
  cairo_set_source(cr, lantern.get());
  cairo_fill(cr);
}

void DrawWater(cairo_t* cr, const Box& box, double horizon, double moonX) {
  PatternPtr sea{cairo_pattern_create_linear(0, horizon, 0, box.bottom)};
  AddStop(sea.get(), 0.0, Rgb{0.110, 0.210, 0.300});
  AddStop(sea.get(), 1.0, Rgb{0.015, 0.035, 0.080});
  cairo_rectangle(cr, box.left, horizon, box.Width(), box.bottom - horizon);
  cairo_set_source(cr, sea.get());
  cairo_fill(cr);

  Dice dice;
  for (int ripple = 0; ripple < 90; ++ripple) {
    // One draw sets a ripple's height, length, opacity and width. Squaring it crowds ripples
    // towards the horizon: 0.5 lands about a quarter of the way down, with length 19, opacity 0.35
    // and width 1.5.
    const double depth = dice.Next();
    const double y = horizon + 4 + depth * depth * (box.bottom - horizon - 8);
    const double spread = 10 + depth * 40;
    const double x = moonX + dice.Between(-spread, spread);
    const double length = 6 + depth * 26;
    cairo_move_to(cr, x - length / 2, y);
    cairo_line_to(cr, x + length / 2, y);
    SetColour(cr, kGoldPale, 0.55 - depth * 0.4);
    cairo_set_line_width(cr, 1 + depth);
    cairo_stroke(cr);
  }
}

void DrawFog(cairo_t* cr, const Box& box, double horizon) {
  // A separate layer lets the blur soften the fog without touching the scene. It is painted back
  // at 0, 0 in the scene's coordinates, so it has to reach from the origin past the box's right
  // and bottom edges.
  Picture fog = MakeLayer(cr, box.right + 40, box.bottom + 40);
  Dice dice;
  for (int band = 0; band < 9; ++band) {
    const double y = horizon - 60 + band * 22 + dice.Between(-6, 6);
    const double x = dice.Between(box.left - 40, box.right);
    // The scale turns a unit circle into a flat ellipse. The path keeps that shape after the
    // restore, and the next band starts from unscaled coordinates.
    cairo_save(fog.cr.get());
    cairo_translate(fog.cr.get(), x, y);
    cairo_scale(fog.cr.get(), dice.Between(110, 170), dice.Between(7, 12));
    cairo_arc(fog.cr.get(), 0, 0, 1, 0, 2 * kPi);
    cairo_restore(fog.cr.get());
    SetColour(fog.cr.get(), kMist, dice.Between(0.18, 0.32));
    cairo_fill(fog.cr.get());
  }
  Blur(fog, 16);
  cairo_set_source_surface(cr, fog.surface.get(), 0, 0);
  cairo_paint(cr);
}

void DrawTitle(cairo_t* cr, const Box& box) {
  const double middle = (box.left + box.right) / 2.0;
  const double top = box.top + 60;

  Picture glow = MakeLayer(cr, box.right + 40, box.bottom);
  TextPath(glow.cr.get(), "霧港奇兵錄", 50, middle, top, Align::Center, true);
  SetColour(glow.cr.get(), kGold, 0.9);
  cairo_set_line_width(glow.cr.get(), 8);
  cairo_stroke(glow.cr.get());
  Blur(glow, 18);
  cairo_set_source_surface(cr, glow.surface.get(), 0, 0);
  cairo_paint(cr);

  // The halo's path belongs to the layer's context, so the letters are laid out again with the
  // same arguments to sit exactly on it.
  TextPath(cr, "霧港奇兵錄", 50, middle, top, Align::Center, true);
  SetColour(cr, Rgb{0.12, 0.06, 0.02});
  cairo_set_line_width(cr, 4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The 4 px stroke straddles the letters' outline. The gold fill then covers its inner half and
  // leaves a dark rim 2 px wide.
  cairo_stroke_preserve(cr);
  PatternPtr gold = GoldGradient(top + 8, top + 60);
  cairo_set_source(cr, gold.get());
  cairo_fill(cr);

  TextPath(cr, "— 星樂 · 海港奇幻冒險 —", 13, middle, top + 72, Align::Center);
  SetColour(cr, kGoldPale, 0.9);
  cairo_fill(cr);
}

}  // namespace

void DrawHarbourScene(cairo_t* cr, const Box& box) {
  const double horizon = box.top + box.Height() * 0.66;
  const double moonX = box.right - 82;
  cairo_save(cr);
  RoundedRect(cr, box.left, box.top, box.Width(), box.Height(), 10);
  // The clip holds until cairo_restore and cuts fog and glow that run past the box.
  cairo_clip(cr);
  DrawSky(cr, box, horizon);
  DrawMoon(cr, moonX, box.top + 190, 26);
  DrawCliffs(cr, box, horizon);
  // Water comes after the moon and cliffs to cover whatever reaches below the horizon, and before
  // the ship, whose waterline is 40 px under it.
  DrawWater(cr, box, horizon, moonX);
  DrawLighthouse(cr, box.left + 58, horizon - 112);
  DrawShip(cr, box.left + 158, horizon + 40);
  DrawFog(cr, box, horizon);
  DrawTitle(cr, box);
  cairo_restore(cr);

  RoundedRect(cr, box.left + 0.5, box.top + 0.5, box.Width() - 1, box.Height() - 1, 10);
  SetColour(cr, kGold, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The emblem is placed 2 px above the box's top, so it has to follow the restore; the clip would
  // cut it.
  DrawEmblem(cr, (box.left + box.right) / 2.0, box.top - 2, 40);
}
