#pragma once

#include "platform/win32/WinApi.h"

#include <objidl.h>

#include <gdiplus.h>

#include <memory>
#include <string>

#include "platform/Font.h"
#include "platform/Types.h"

// Text through GDI+ in the faces the windows name, or an installed CJK face
// where the system lacks one, antialiased in grey levels so that it keeps
// its alpha on transparent pixels.

// Draws one line of `text` with its top-left corner at (x, y) in the font's colour.
void DrawTextLine(Gdiplus::Graphics& graphics, float x, float y, const TFont& font,
                  const std::string& text);
TSize TextExtentOn(Gdiplus::Graphics& graphics, const TFont& font, const std::string& text);
