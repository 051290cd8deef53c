#pragma once

#include <cstdint>
#include <string>

class TForm;

// The constant alpha of an opacity percentage: out-of-range values count as
// 100, and percent x 2.55 is rounded to the nearest integer with ties to
// even (50 gives 128, 30 gives 76).
std::uint8_t ConstantAlphaOf(int percent);

// Makes `window` a layered window showing the PNG file at `path` with its own
// alpha times the opacity; the window takes the picture's size and keeps its
// position. A file that cannot be read leaves the window without visible
// content and without a word. The PNG file at `path2x`, the same picture at
// twice the resolution, is shown instead on scaled displays; when it is
// missing or unfit the picture at `path` serves them too.
void ShowLayeredImage(TForm& window, const std::string& path, const std::string& path2x,
                      int percent);
