/*
 * Paints the popup's background with its title strip, frame and close mark, and writes it as
 * popup/back.jpg under the given folder. The body fills the whole picture with opaque colour, so
 * flattening for JPEG changes nothing. The other parts are painted over it in order: the inner
 * frame line runs along the strip's last row, and the close mark lies on top of both.
 */
#include "tools/artwork/PopupBack.h"

#include <cmath>

#include "tools/artwork/GameBar.h"
#include "tools/artwork/ImageFile.h"
#include "tools/artwork/Paint.h"

namespace {

constexpr int kWidth = 258;
constexpr int kHeight = 160;
constexpr int kStripHeight = 26;
// The close mark's centre: the middle of the close area 230,3 26 x 25.
constexpr double kCloseX = 243;
constexpr double kCloseY = 15.5;

void PaintBody(cairo_t* cr) {
  PatternPtr fill{cairo_pattern_create_linear(0, 0, 0, kHeight)};
  AddStop(fill.get(), 0.0, kNavyLight);
  AddStop(fill.get(), 1.0, kNavyDeep);
  cairo_set_source(cr, fill.get());
  cairo_paint(cr);
}

void PaintStrip(cairo_t* cr) {
  PatternPtr strip{cairo_pattern_create_linear(0, 0, 0, kStripHeight)};
  AddTitleBarStops(strip.get());
  cairo_rectangle(cr, 0, 0, kWidth, kStripHeight);
  cairo_set_source(cr, strip.get());
  cairo_fill(cr);
  TextPath(cr, "公告", 13, 10, 5, Align::Left, true);
  // Cairo takes its own reference to the source pattern, so the temporary gradient may be
  // destroyed at the end of this statement.
  cairo_set_source(cr, GoldGradient(5, 21).get());
  cairo_fill(cr);
}

// Brass around the whole panel and around the page area below the strip.
void PaintFrame(cairo_t* cr) {
  cairo_set_line_width(cr, 2);
  // Inset by half the line width, so the 2 pixel line stays wholly within the picture.
  cairo_rectangle(cr, 1, 1, kWidth - 2, kHeight - 2);
  cairo_set_source(cr, GoldGradient(0, kHeight).get());
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1);
  // The top line covers row 25, the last row of the 26 pixel strip. Left, right and bottom each
  // keep 5 pixels outside the line: the right side lies at 252.5 of 258.
  cairo_rectangle(cr, 5.5, 25.5, kWidth - 11, kHeight - 31);
  SetColour(cr, kBronze);
  cairo_stroke(cr);
}

void PaintCloseMark(cairo_t* cr) {
  // With radius 9 and half of the 1.5 pixel outline, the disc spans y 5.75 to 25.25 and so stays
  // within the strip.
  cairo_arc(cr, kCloseX, kCloseY, 9, 0, 2 * M_PI);
  SetColour(cr, kNavyDeep);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  cairo_set_source(cr, GoldGradient(kCloseY - 9, kCloseY + 9).get());
  cairo_stroke(cr);
  constexpr double kArm = 4;
  cairo_move_to(cr, kCloseX - kArm, kCloseY - kArm);
  cairo_line_to(cr, kCloseX + kArm, kCloseY + kArm);
  cairo_move_to(cr, kCloseX + kArm, kCloseY - kArm);
  cairo_line_to(cr, kCloseX - kArm, kCloseY + kArm);
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, kIvory);
  cairo_stroke(cr);
}

}  // namespace

void WritePopupBack(const std::filesystem::path& folder, int scale) {
  Picture back = MakePicture(kWidth, kHeight, scale);
  cairo_t* cr = back.cr.get();
  PaintBody(cr);
  PaintStrip(cr);
  PaintFrame(cr);
  PaintCloseMark(cr);
  WriteJpeg(back, folder / "popup" / "back.jpg");
}
