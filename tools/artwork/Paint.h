#pragma once

#include "tools/artwork/Cairo.h"

#include <string>

// The launcher's palette: night-blue harbour, brass and gold trims.
struct Rgb {
  double r, g, b;
};

constexpr Rgb kNavyDeep{0.020, 0.035, 0.090};
constexpr Rgb kNavy{0.040, 0.075, 0.165};
constexpr Rgb kNavyLight{0.090, 0.165, 0.310};
constexpr Rgb kSteel{0.200, 0.330, 0.520};
constexpr Rgb kGoldPale{1.000, 0.930, 0.700};
constexpr Rgb kGold{0.960, 0.780, 0.360};
constexpr Rgb kBronze{0.700, 0.440, 0.190};
constexpr Rgb kIvory{0.960, 0.940, 0.880};
constexpr Rgb kMist{0.640, 0.760, 0.860};
// Behind the login status text: the status label's own background, 0x081025 as
// a blue-green-red colour value.
constexpr Rgb kPanelInk{37 / 255.0, 16 / 255.0, 8 / 255.0};

void SetColour(cairo_t* cr, Rgb colour, double alpha = 1.0);
void AddStop(cairo_pattern_t* pattern, double offset, Rgb colour, double alpha = 1.0);

void RoundedRect(cairo_t* cr, double x, double y, double width, double height, double radius);

// Vertical gold gradient between top and bottom, as used on every trim.
PatternPtr GoldGradient(double top, double bottom);

enum class Align { Left, Center, Right };

// Adds the outline of a text line to the current path. The text box's top edge is at y;
// x is its left edge, centre or right edge by align. Returns the text's width in pixels.
double TextPath(cairo_t* cr, const std::string& text, double pixelSize, double x, double y,
                Align align, bool bold = false);

// Width and height in pixels of a text line.
void MeasureText(cairo_t* cr, const std::string& text, double pixelSize, bool bold, double& width,
                 double& height);

// Blurs a picture in place (three box passes, close to a Gaussian of the radius in design
// pixels).
void Blur(Picture& picture, int radius);

// Makes every pixel fully opaque over the given colour.
void Flatten(Picture& picture, Rgb background);
