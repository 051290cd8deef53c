/*
 * Paints the strip pictures of the game window and writes the small logo beside them. The title
 * bar is built up from a vertical gradient, a light from the left and two swells; the foot is a
 * gradient under a gold line. AddTitleBarStops gives positions as fractions of the height, so the
 * title picture and the buttons can share the colours at different heights.
 */
#include "tools/artwork/GameBar.h"

#include "tools/artwork/Emblem.h"
#include "tools/artwork/ImageFile.h"
#include "tools/artwork/Paint.h"

namespace {

constexpr int kTitleWidth = 1500;
constexpr int kTitleHeight = 50;
constexpr int kFootWidth = 712;
constexpr int kFootHeight = 11;

void WriteTitle(int scale, const std::filesystem::path& path) {
  Picture bar = MakePicture(kTitleWidth, kTitleHeight, scale);
  cairo_t* cr = bar.cr.get();
  PatternPtr profile{cairo_pattern_create_linear(0, 0, 0, kTitleHeight)};
  AddTitleBarStops(profile.get());
  cairo_set_source(cr, profile.get());
  cairo_paint(cr);

  // Moonlight behind the logo and the page title, fading out long before the buttons.
  PatternPtr light{cairo_pattern_create_linear(0, 0, 520, 0)};
  AddStop(light.get(), 0.0, kSteel, 0.45);
  AddStop(light.get(), 1.0, kSteel, 0.0);
  // The light ends at row 42.5, about where the brass rule begins (0.845 * 50 = 42.25), so it
  // leaves the rule's colour nearly untouched.
  cairo_rectangle(cr, 0, 0, 520, kTitleHeight * 0.85);
  cairo_set_source(cr, light.get());
  cairo_fill(cr);

  // Two faint swells running along the bar.
  for (int swell = 0; swell < 2; ++swell) {
    const double y = 14 + swell * 12;
    cairo_move_to(cr, 0, y);
    // 1500 is not a multiple of 120: the thirteenth curve starts at 1440 and ends at 1560, and the
    // picture's edge cuts it off.
    for (double x = 0; x < kTitleWidth; x += 120) {
      cairo_curve_to(cr, x + 30, y - 4, x + 90, y + 4, x + 120, y);
    }
    SetColour(cr, kMist, 0.05);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  WriteJpeg(bar, path);
}

void WriteFoot(int scale, const std::filesystem::path& path) {
  Picture foot = MakePicture(kFootWidth, kFootHeight, scale);
  cairo_t* cr = foot.cr.get();
  PatternPtr fill{cairo_pattern_create_linear(0, 0, 0, kFootHeight)};
  AddStop(fill.get(), 0.0, kNavy);
  AddStop(fill.get(), 1.0, kNavyDeep);
  cairo_set_source(cr, fill.get());
  cairo_paint(cr);
  PatternPtr gold{cairo_pattern_create_linear(0, 0, kFootWidth, 0)};
  AddStop(gold.get(), 0.0, kBronze);
  AddStop(gold.get(), 0.5, kGoldPale);
  AddStop(gold.get(), 1.0, kBronze);
  cairo_rectangle(cr, 0, 0, kFootWidth, 1.5);
  cairo_set_source(cr, gold.get());
  cairo_fill(cr);
  WritePng(foot, path);
}

}  // namespace

// Close pairs of stops make edges that look sharp. On the 33 rows shown, 0.84 to 0.845 is a sixth
// of a row, and the rule from 0.845 to 0.88 lies between about 27.9 and 29.0, roughly one row.
// Moving these stops also changes the buttons' background.
void AddTitleBarStops(cairo_pattern_t* pattern) {
  AddStop(pattern, 0.00, Rgb{0.20, 0.31, 0.48});
  AddStop(pattern, 0.04, kNavyLight);
  AddStop(pattern, 0.50, kNavy);
  AddStop(pattern, 0.84, kNavyDeep);
  // A brass rule just above the part that the page covers (the lowest 2 of 33 shown rows).
  AddStop(pattern, 0.845, kGold);
  AddStop(pattern, 0.88, kBronze);
  AddStop(pattern, 0.885, kNavyDeep);
  AddStop(pattern, 1.00, kNavyDeep);
}

void WriteGameBar(const std::filesystem::path& folder, int scale) {
  WriteTitle(scale, folder / "main" / "title.jpg");
  WriteFoot(scale, folder / "main" / "foot.png");
  WriteEmblem(24, scale, folder / "main" / "logo.png");
}
