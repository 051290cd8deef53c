#pragma once

#include <cairo.h>

#include <string>

#include "platform/Font.h"
#include "platform/Types.h"

// Text on cairo through pango, in the faces the windows name or the fonts
// that stand in for them here.

// Draws one line of text with its top-left corner at the current point, in
// the current source.
void ShowText(cairo_t* context, const TFont& font, const std::string& text);
TSize TextExtentOn(cairo_t* context, const TFont& font, const std::string& text);
