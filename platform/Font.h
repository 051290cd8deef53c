#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Types.h"

enum class TFontStyle : std::uint8_t { Bold = 1, Italic = 2, Underline = 4 };

// A set of TFontStyle flags; empty is plain.
class TFontStyles {
 public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(TFontStyle style) : bits_(static_cast<std::uint8_t>(style)) {}
  constexpr bool Contains(TFontStyle style) const {
    return (bits_ & static_cast<std::uint8_t>(style)) != 0;
  }
  constexpr bool IsEmpty() const { return bits_ == 0; }
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

 private:
  std::uint8_t bits_ = 0;
};

// Face, height, style and colour of text. A negative height is the character
// height in pixels, a positive one the cell height. Every change that alters
// a value calls OnChange.
class TFont {
 public:
  const std::string& Name() const { return name_; }
  int Height() const { return height_; }
  TFontStyles Style() const { return style_; }
  TColor Color() const { return color_; }

  void SetName(const std::string& name);
  void SetHeight(int height);
  void SetStyle(TFontStyles style);
  void SetColor(TColor color);
  // Takes every value of `other`; the handler stays.
  void Assign(const TFont& other);

  std::function<void()> OnChange;

 private:
  void Changed();

  std::string name_ = "Tahoma";
  int height_ = -11;
  TFontStyles style_;
  TColor color_ = clBlack;
};
