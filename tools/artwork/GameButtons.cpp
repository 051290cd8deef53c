/*
 * Produces one JPEG for each button and state it lists. ButtonWriter paints the background, puts
 * the glyph on top and builds the file name from the button's name and the state's suffix. The
 * background repeats the piece of title bar that lies behind the button, because a JPEG cannot be
 * transparent. Hovered and pressed buttons get a plate over it, and a pressed one also has its
 * glyph moved.
 */
#include "tools/artwork/GameButtons.h"

#include "tools/artwork/GameBar.h"
#include "tools/artwork/ImageFile.h"
#include "tools/artwork/Paint.h"

#include <numbers>
#include <string>

namespace {

constexpr int kButtonTop = 2;  // the buttons' top inside the shown title bar
constexpr int kButtonHeight = 24;
constexpr double kPi = std::numbers::pi;

enum class State { Normal, Over, Down };
enum class Glyph { Setting, BossKey, Minimise, Maximise, Restore, Close };

// Normal has no suffix: "min" gives min.jpg, min_over.jpg and min_down.jpg.
const char* Suffix(State state) {
  switch (state) {
    case State::Over:
      return "_over";
    case State::Down:
      return "_down";
    case State::Normal:
      break;
  }
  return "";
}

Picture ButtonBackground(int width, int scale, State state, bool danger) {
  Picture button = MakePicture(width, kButtonHeight, scale);
  cairo_t* cr = button.cr.get();
  // The gradient starts 2 above the picture and ends at 31, so the button shows rows 2 to 26 of
  // the 33. That is 0.06 to 0.79 of the bar, which stays clear of the brass rule at 0.845.
  PatternPtr bar{cairo_pattern_create_linear(0, -kButtonTop, 0, kTitleBarShownHeight - kButtonTop)};
  AddTitleBarStops(bar.get());
  cairo_set_source(cr, bar.get());
  cairo_paint(cr);
  if (state == State::Normal) {
    return button;
  }
  RoundedRect(cr, 1, 1, width - 2, kButtonHeight - 2, 3);
  PatternPtr plate{cairo_pattern_create_linear(0, 1, 0, kButtonHeight - 1)};
  const Rgb top = danger ? Rgb{0.86, 0.30, 0.24} : Rgb{0.32, 0.48, 0.70};
  const Rgb bottom = danger ? Rgb{0.55, 0.10, 0.10} : kNavyLight;
  const double alpha = state == State::Down ? 0.7 : 1.0;
  // Pressed moves the colours one step darker: the plate starts with what was its bottom colour
  // and ends in kNavyDeep, and the bar shows through a little.
  AddStop(plate.get(), 0.0, state == State::Down ? bottom : top, alpha);
  AddStop(plate.get(), 1.0, state == State::Down ? kNavyDeep : bottom, alpha);
  cairo_set_source(cr, plate.get());
  // Keeps the outline for the border; after a plain fill the stroke would have no path to draw.
  cairo_fill_preserve(cr);
  SetColour(cr, kGold, state == State::Down ? 0.4 : 0.7);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  return button;
}

void DrawGear(cairo_t* cr, double x, double y) {
  constexpr int kTeeth = 8;
  for (int tooth = 0; tooth < kTeeth; ++tooth) {
    const double angle = tooth * 2 * kPi / kTeeth;
    // Save and restore cover the rotation but not the path, so the eight teeth gather in one path
    // and are filled together after the loop.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // Reaches from 7 to 4 units from the centre, overlapping the body of radius 5 so that no gap
    // shows.
    cairo_rectangle(cr, -1.5, -7, 3, 3);
    cairo_restore(cr);
  }
  cairo_fill(cr);
  cairo_arc(cr, x, y, 5, 0, 2 * kPi);
  // Running against the outer arc makes the windings cancel inside radius 2, which leaves the
  // hole. In the same direction it would be filled.
  cairo_arc_negative(cr, x, y, 2, 2 * kPi, 0);
  cairo_fill(cr);
}

// With the line width of 1 set by DrawGlyph the outline is size + 1 wide and size high, 11 by 10
// for size 10. The thicker top edge spans the same width.
void DrawSquare(cairo_t* cr, double left, double top, double size) {
  cairo_rectangle(cr, left + 0.5, top + 0.5, size, size - 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, left, top, size + 1, 2);
  cairo_fill(cr);
}

void DrawGlyph(cairo_t* cr, Glyph glyph, double width, State state) {
  const double shift = state == State::Down ? 1 : 0;
  const double middleX = width / 2.0 + shift;
  const double middleY = kButtonHeight / 2.0 + shift;
  SetColour(cr, state == State::Normal ? kGoldPale : kIvory, state == State::Normal ? 0.9 : 1.0);
  cairo_set_line_width(cr, 1);
  switch (glyph) {
    case Glyph::Setting: {
      // Placed from the left instead of the middle, as the label shares the button: the gear
      // covers 5 to 19 and the text starts at 22.
      DrawGear(cr, 12 + shift, middleY);
      TextPath(cr, "設置", 12, 22 + shift, middleY - 8, Align::Left);
      cairo_fill(cr);
      break;
    }
    case Glyph::BossKey: {
      // A closed-off eye: the game goes out of sight.
      cairo_move_to(cr, middleX - 8, middleY);
      // The control points lie 6 from the middle line, but the curve reaches only three quarters
      // of that, so the eye is 9 high and 16 wide.
      cairo_curve_to(cr, middleX - 4, middleY - 6, middleX + 4, middleY - 6, middleX + 8, middleY);
      cairo_curve_to(cr, middleX + 4, middleY + 6, middleX - 4, middleY + 6, middleX - 8, middleY);
      cairo_close_path(cr);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      cairo_arc(cr, middleX, middleY, 2.2, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_move_to(cr, middleX + 7, middleY - 7);
      cairo_line_to(cr, middleX - 7, middleY + 7);
      cairo_set_line_width(cr, 2);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      break;
    }
    case Glyph::Minimise:
      cairo_rectangle(cr, middleX - 5, middleY + 3, 10, 2);
      cairo_fill(cr);
      break;
    case Glyph::Maximise:
      DrawSquare(cr, middleX - 5, middleY - 5, 10);
      break;
    case Glyph::Restore:
      DrawSquare(cr, middleX - 2, middleY - 6, 8);
      // Covers the part of the rear window that the front one hides. Order matters here: rear,
      // cover, front, with the glyph colour set again in between, or the front would be drawn in
      // kNavy.
      cairo_rectangle(cr, middleX - 6, middleY - 2, 9, 9);
      SetColour(cr, kNavy);
      cairo_fill(cr);
      SetColour(cr, state == State::Normal ? kGoldPale : kIvory);
      DrawSquare(cr, middleX - 6, middleY - 2, 8);
      break;
    case Glyph::Close:
      cairo_move_to(cr, middleX - 4.5, middleY - 4.5);
      cairo_line_to(cr, middleX + 4.5, middleY + 4.5);
      cairo_move_to(cr, middleX + 4.5, middleY - 4.5);
      cairo_line_to(cr, middleX - 4.5, middleY + 4.5);
      cairo_set_line_width(cr, 2);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      break;
  }
}

struct ButtonWriter {
  std::filesystem::path folder;
  int scale;

  void Write(const std::string& name, Glyph glyph, int width, State state) const {
    // A new picture brings a new context, so line widths, caps and colours set for one glyph do
    // not reach the next. Only the close button gets the red plate, and in its normal state no
    // plate is drawn.
    Picture button = ButtonBackground(width, scale, state, glyph == Glyph::Close);
    DrawGlyph(button.cr.get(), glyph, width, state);
    WriteJpeg(button, folder / "main" / (name + Suffix(state) + ".jpg"));
  }
};

}  // namespace

void WriteGameButtons(const std::filesystem::path& folder, int scale) {
  const ButtonWriter writer{folder, scale};
  // The settings button has no pressed picture, so no setting_down.jpg is written.
  for (State state : {State::Normal, State::Over}) {
    writer.Write("setting", Glyph::Setting, 55, state);
  }
  for (State state : {State::Normal, State::Over, State::Down}) {
    writer.Write("bosskey", Glyph::BossKey, 29, state);
    writer.Write("min", Glyph::Minimise, 26, state);
    writer.Write("max", Glyph::Maximise, 27, state);
    writer.Write("close", Glyph::Close, 28, state);
  }
  writer.Write("max_check", Glyph::Restore, 27, State::Normal);
  writer.Write("max_check", Glyph::Restore, 27, State::Over);
  // One pixel narrower than the other two states: with the pressed shift the glyph's middle is at
  // 26 / 2 + 1 = 14 instead of 13.5, so it moves half a pixel sideways but a full one down.
  writer.Write("max_check", Glyph::Restore, 26, State::Down);
}
