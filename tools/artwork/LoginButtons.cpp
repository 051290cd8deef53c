/*
 * Makes the login window's button pictures by cropping the finished background under each button
 * and painting a plate and a glyph or caption over the crop. Starting from the real artwork lets
 * the uncovered rim of a button match its surroundings. Each picture is made opaque before
 * drawing, then handed to the JPEG or PNG writer, which deals with the colour key. Links get a
 * normal and a hover picture, while minimise and close get a normal one only.
 */
#include "tools/artwork/LoginButtons.h"

#include "tools/artwork/ImageFile.h"
#include "tools/artwork/LoginLayout.h"
#include "tools/artwork/Paint.h"

#include <string>

namespace {

enum class Look { Normal, Hover };

Picture ButtonBase(const Picture& loginBack, const Box& box) {
  Picture picture = CropPicture(loginBack, box.left, box.top, box.Width(), box.Height());
  // Flatten replaces the whole Picture, so a cairo context must be fetched from it only after this
  // call.
  Flatten(picture, kNavy);
  return picture;
}

void DrawPlate(Picture& picture, Look look, double radius) {
  cairo_t* cr = picture.cr.get();
  const double width = picture.width;
  const double height = picture.height;
  // The 1 pixel outline is centred 1.5 pixels in and covers pixels 1 to 2, which leaves a 1 pixel
  // rim of background artwork around the plate.
  RoundedRect(cr, 1.5, 1.5, width - 3, height - 3, radius);
  PatternPtr fill{cairo_pattern_create_linear(0, 1, 0, height - 1)};
  if (look == Look::Hover) {
    AddStop(fill.get(), 0.0, Rgb{0.30, 0.46, 0.68});
    AddStop(fill.get(), 0.5, kSteel);
    AddStop(fill.get(), 1.0, kNavyLight);
  } else {
    AddStop(fill.get(), 0.0, kNavyLight);
    AddStop(fill.get(), 1.0, kNavyDeep);
  }
  cairo_set_source(cr, fill.get());
  // The path is kept for the gold outline stroked next.
  cairo_fill_preserve(cr);
  PatternPtr gold = GoldGradient(1, height - 1);
  cairo_set_source(cr, gold.get());
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Sheen on the upper half.
  RoundedRect(cr, 3, 3, width - 6, height / 2 - 2, radius - 1);
  SetColour(cr, kIvory, look == Look::Hover ? 0.16 : 0.07);
  cairo_fill(cr);
}

// Centres the caption on the button. Hover captions are bold, and the measuring call must use the
// same weight as the drawing calls for the vertical centring to hold.
void DrawCaption(Picture& picture, const std::string& caption, Look look) {
  cairo_t* cr = picture.cr.get();
  double width = 0;
  double height = 0;
  MeasureText(cr, caption, 13, look == Look::Hover, width, height);
  // A 16 pixel high text in a 28 pixel high button, for example, starts at y 6.
  const double top = (picture.height - height) / 2.0;
  if (look == Look::Hover) {
    // The dark copy goes one pixel lower and is filled first, so that the bright caption lies over
    // it as on a drop shadow.
    TextPath(cr, caption, 13, picture.width / 2.0, top + 1, Align::Center, true);
    SetColour(cr, kNavyDeep, 0.8);
    cairo_fill(cr);
  }
  TextPath(cr, caption, 13, picture.width / 2.0, top, Align::Center, look == Look::Hover);
  SetColour(cr, look == Look::Hover ? kIvory : kGoldPale);
  cairo_fill(cr);
}

void DrawMinimiseGlyph(cairo_t* cr, double middleX, double middleY) {
  cairo_rectangle(cr, middleX - 6, middleY + 2, 12, 2);
  SetColour(cr, kGoldPale);
  cairo_fill(cr);
}

void DrawCloseGlyph(cairo_t* cr, double middleX, double middleY) {
  // Two separate strokes in one path, drawn by a single cairo_stroke. The round caps extend each
  // arm by half the line width, 0.9 pixels.
  cairo_move_to(cr, middleX - 4.5, middleY - 4.5);
  cairo_line_to(cr, middleX + 4.5, middleY + 4.5);
  cairo_move_to(cr, middleX + 4.5, middleY - 4.5);
  cairo_line_to(cr, middleX - 4.5, middleY + 4.5);
  SetColour(cr, kGoldPale);
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// The name becomes the file name stem, and jpegHover selects the hover format: "home" gives
// home_over.png, "service" gives service_over.jpg.
struct LinkButton {
  const char* name;
  const char* caption;
  Box box;
  bool jpegHover;
};

constexpr LinkButton kLinks[] = {
    {"home", "官網首頁", kHomeBox, false},
    {"pay", "儲值中心", kPayBox, false},
    {"forum", "遊戲論壇", kForumBox, false},
    {"service", "客服中心", kServiceBox, true},
};

}  // namespace

// A JPEG that decodes to the colour key makes WriteJpeg throw, which ends the run with the
// remaining buttons unwritten.
void WriteLoginButtons(const Picture& loginBack, const std::filesystem::path& folder) {
  const std::filesystem::path login = folder / "login";

  Picture minimise = ButtonBase(loginBack, kMinBox);
  DrawPlate(minimise, Look::Normal, 4);
  DrawMinimiseGlyph(minimise.cr.get(), minimise.width / 2.0, minimise.height / 2.0);
  WriteJpeg(minimise, login / "min.jpg");

  Picture close = ButtonBase(loginBack, kCloseBox);
  DrawPlate(close, Look::Normal, 4);
  DrawCloseGlyph(close.cr.get(), close.width / 2.0, close.height / 2.0);
  WriteJpeg(close, login / "close.jpg");

  for (const LinkButton& link : kLinks) {
    Picture normal = ButtonBase(loginBack, link.box);
    DrawPlate(normal, Look::Normal, 5);
    DrawCaption(normal, link.caption, Look::Normal);
    WriteJpeg(normal, login / (std::string(link.name) + ".jpg"));

    // Hover pictures are fully opaque: the login window's see-through colour key must never
    // blend into a half-transparent edge.
    Picture hover = ButtonBase(loginBack, link.box);
    // The hover plate is drawn on a fresh crop, so no trace of the normal plate or caption shows
    // through its soft edges.
    DrawPlate(hover, Look::Hover, 5);
    DrawCaption(hover, link.caption, Look::Hover);
    if (link.jpegHover) {
      WriteJpeg(hover, login / (std::string(link.name) + "_over.jpg"));
    } else {
      WritePng(hover, login / (std::string(link.name) + "_over.png"));
    }
  }
}
