/*
 * Paints the emblem in layers from back to front: ring, face, inner line, anchor, then star and
 * waves. The helpers above DrawEmblem only add to the current path; DrawEmblem chooses colour and
 * width and strokes or fills it. Coordinates are relative to the badge's centre with y growing
 * downwards, and the anchor has a unit space of its own. WriteEmblem wraps the drawing in a
 * picture and saves it.
 */
#include "tools/artwork/Emblem.h"

#include "tools/artwork/ImageFile.h"
#include "tools/artwork/Paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

void Sparkle(cairo_t* cr, double x, double y, double radius) {
  // The inner corners sit at 0.22 of the radius on both axes: for radius 10 at (2.2, 2.2), which
  // gives four thin points.
  const double waist = radius * 0.22;
  cairo_move_to(cr, x, y - radius);
  cairo_line_to(cr, x + waist, y - waist);
  cairo_line_to(cr, x + radius, y);
  cairo_line_to(cr, x + waist, y + waist);
  cairo_line_to(cr, x, y + radius);
  cairo_line_to(cr, x - waist, y + waist);
  cairo_line_to(cr, x - radius, y);
  cairo_line_to(cr, x - waist, y - waist);
  cairo_close_path(cr);
}

// The anchor in a unit square centred on the origin.
void AnchorPath(cairo_t* cr, bool small) {
  // Without a new sub-path the arc would be joined to the previous point by a line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, -0.50, small ? 0.10 : 0.11, 0, 2 * kPi);
  // Starts at the lower edge of the large ring: -0.50 + 0.11 = -0.39.
  cairo_move_to(cr, 0, -0.39);
  cairo_line_to(cr, 0, 0.56);
  cairo_move_to(cr, -0.26, -0.22);
  cairo_line_to(cr, 0.26, -0.22);
  cairo_new_sub_path(cr);
  // Runs through the bottom, reaching y = 0.08 + 0.46 = 0.54, just short of the shank's end at
  // 0.56.
  cairo_arc(cr, 0, 0.08, 0.46, kPi * 0.12, kPi * 0.88);
}

void AnchorFlukes(cairo_t* cr) {
  for (int side : {-1, 1}) {
    // Repeats the centre, radius and angle of the arc in AnchorPath, so the flukes sit on its ends
    // at about (±0.43, 0.25). Change both together.
    const double tipX = side * 0.46 * std::cos(kPi * 0.12);
    const double tipY = 0.08 + 0.46 * std::sin(kPi * 0.12);
    cairo_move_to(cr, tipX + side * 0.09, tipY - 0.16);
    cairo_line_to(cr, tipX - side * 0.03, tipY - 0.02);
    cairo_line_to(cr, tipX + side * 0.14, tipY + 0.04);
    cairo_close_path(cr);
  }
}

}  // namespace

void DrawEmblem(cairo_t* cr, double centreX, double centreY, double diameter) {
  // Measured in design pixels, so a 16 pixel icon counts as small at scale 2 as well.
  const bool small = diameter < 32;
  const double radius = diameter / 2;
  cairo_save(cr);
  cairo_translate(cr, centreX, centreY);

  // Brass ring.
  PatternPtr ring{cairo_pattern_create_linear(0, -radius, 0, radius)};
  AddStop(ring.get(), 0.0, kGoldPale);
  AddStop(ring.get(), 0.5, kGold);
  AddStop(ring.get(), 1.0, kBronze);
  cairo_arc(cr, 0, 0, radius, 0, 2 * kPi);
  cairo_set_source(cr, ring.get());
  cairo_fill(cr);

  // Night-blue face with a glow where the star sits.
  const double face = radius * (small ? 0.80 : 0.86);
  PatternPtr night{cairo_pattern_create_radial(face * 0.3, -face * 0.4, 0, 0, 0, face)};
  AddStop(night.get(), 0.0, kSteel);
  AddStop(night.get(), 0.55, kNavyLight);
  AddStop(night.get(), 1.0, kNavyDeep);
  cairo_arc(cr, 0, 0, face, 0, 2 * kPi);
  cairo_set_source(cr, night.get());
  cairo_fill(cr);

  if (!small) {
    cairo_arc(cr, 0, 0, face * 0.93, 0, 2 * kPi);
    SetColour(cr, kGold, 0.55);
    cairo_set_line_width(cr, std::max(1.0, diameter / 90));
    cairo_stroke(cr);
  }

  // Anchor.
  cairo_save(cr);
  const double scale = face * (small ? 1.05 : 0.95);
  cairo_scale(cr, scale, scale);
  AnchorPath(cr, small);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The stroke is made while the scale applies, so widths grow with the badge: diameter 16 gives
  // 0.17 * 6.72, about 1.1 pixels, where 0.10 would give under 0.7.
  cairo_set_line_width(cr, small ? 0.17 : 0.10);
  PatternPtr gold = GoldGradient(-0.6, 0.6);
  cairo_set_source(cr, gold.get());
  cairo_stroke(cr);
  AnchorFlukes(cr);
  cairo_fill(cr);
  cairo_restore(cr);

  // Guiding star, and waves across the foot of the badge.
  if (!small) {
    Sparkle(cr, face * 0.52, -face * 0.50, face * 0.22);
    SetColour(cr, kGoldPale);
    cairo_fill(cr);
    cairo_save(cr);
    // Keeps the waves inside the face, as they start and end at its full width. The restore below
    // lifts the clip.
    cairo_arc(cr, 0, 0, face, 0, 2 * kPi);
    cairo_clip(cr);
    for (int wave = 0; wave < 2; ++wave) {
      const double y = face * (0.70 + wave * 0.16);
      cairo_move_to(cr, -face, y);
      // Four crests of half a face radius each span the face from -face to +face.
      for (int crest = 0; crest < 4; ++crest) {
        const double x = -face + crest * face * 0.5;
        cairo_curve_to(cr, x + face * 0.12, y - face * 0.10, x + face * 0.38, y + face * 0.10,
                       x + face * 0.5, y);
      }
      SetColour(cr, kMist, 0.55 - wave * 0.2);
      cairo_set_line_width(cr, face * 0.06);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

void WriteEmblem(int size, int scale, const std::filesystem::path& path) {
  Picture icon = MakePicture(size, size, scale);
  DrawEmblem(icon.cr.get(), size / 2.0, size / 2.0, size);
  WritePng(icon, path);
}
