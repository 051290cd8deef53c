/*
 * Stores new font values and calls OnChange afterwards, so that the handler already reads the new
 * state.
 */
#include "platform/Font.h"

void TFont::SetName(const std::string& name) {
  if (name == name_) {
    return;
  }
  name_ = name;
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == height_) {
    return;
  }
  height_ = height;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) {
    return;
  }
  style_ = style;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == color_) {
    return;
  }
  color_ = color;
  Changed();
}

void TFont::Assign(const TFont& other) {
  // Comparing all four values first gives one notification for the whole copy, not one per value,
  // and makes assigning a font to itself do nothing.
  if (name_ == other.name_ && height_ == other.height_ && style_ == other.style_ &&
      color_ == other.color_) {
    return;
  }
  name_ = other.name_;
  height_ = other.height_;
  style_ = other.style_;
  color_ = other.color_;
  Changed();
}

void TFont::Changed() {
  if (OnChange) {
    OnChange();
  }
}
