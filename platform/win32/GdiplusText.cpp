#include "platform/win32/GdiplusText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <string_view>

#include "platform/win32/WideText.h"

namespace {

// Where a face that the windows name is missing (Wine, a system without the
// Chinese fonts), the first of these that is installed draws the text.
constexpr std::array<std::wstring_view, 10> kCjkFallbacks = {L"Microsoft YaHei",
                                                             L"Microsoft JhengHei",
                                                             L"SimSun",
                                                             L"PMingLiU",
                                                             L"MingLiU",
                                                             L"WenQuanYi Micro Hei",
                                                             L"Noto Sans CJK SC",
                                                             L"Noto Sans CJK TC",
                                                             L"Droid Sans Fallback",
                                                             L"AR PL UMing TW"};

bool Installed(const std::wstring& family) {
  const Gdiplus::FontFamily probe(family.c_str());
  return probe.GetLastStatus() == Gdiplus::Ok;
}

std::wstring ChooseFamily(const std::wstring& face) {
  if (Installed(face)) {
    return face;
  }
  for (std::wstring_view fallback : kCjkFallbacks) {
    std::wstring name(fallback);
    if (Installed(name)) {
      return name;
    }
  }
  return Installed(L"Tahoma") ? L"Tahoma" : L"Arial";
}

// The installed family for a face, looked up once per face.
std::wstring FamilyFor(const std::string& face) {
  static std::mutex lock;
  static std::map<std::string, std::wstring> chosen;
  const std::lock_guard<std::mutex> guard(lock);
  auto found = chosen.find(face);
  if (found == chosen.end()) {
    found = chosen.emplace(face, ChooseFamily(WideFromUtf8(face))).first;
  }
  return found->second;
}

int StyleOf(TFontStyles style) {
  int flags = Gdiplus::FontStyleRegular;
  if (style.Contains(TFontStyle::Bold)) {
    flags |= Gdiplus::FontStyleBold;
  }
  if (style.Contains(TFontStyle::Italic)) {
    flags |= Gdiplus::FontStyleItalic;
  }
  if (style.Contains(TFontStyle::Underline)) {
    flags |= Gdiplus::FontStyleUnderline;
  }
  return flags;
}

// A negative height is the em height in pixels, a positive one the cell
// height (ascent and descent), as in a LOGFONT.
float EmPixels(const Gdiplus::FontFamily& family, int style, int height) {
  if (height == 0) {
    return 11;
  }
  if (height < 0) {
    return static_cast<float>(-height);
  }
  const float em = family.GetEmHeight(style);
  const float cell = family.GetCellAscent(style) + family.GetCellDescent(style);
  return cell > 0 ? height * em / cell : static_cast<float>(height);
}

std::unique_ptr<Gdiplus::Font> FontOf(const TFont& font) {
  const Gdiplus::FontFamily family(FamilyFor(font.Name()).c_str());
  const int style = StyleOf(font.Style());
  return std::make_unique<Gdiplus::Font>(&family, EmPixels(family, style, font.Height()), style,
                                         Gdiplus::UnitPixel);
}

// One line, no padding around the glyphs, trailing spaces counted.
std::unique_ptr<Gdiplus::StringFormat> LineFormat() {
  auto format =
      std::make_unique<Gdiplus::StringFormat>(Gdiplus::StringFormat::GenericTypographic());
  format->SetFormatFlags(format->GetFormatFlags() | Gdiplus::StringFormatFlagsNoWrap |
                         Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
  return format;
}

}  // namespace

void DrawTextLine(Gdiplus::Graphics& graphics, float x, float y, const TFont& font,
                  const std::string& text) {
  const std::wstring wide = WideFromUtf8(text);
  const auto gdiFont = FontOf(font);
  const Gdiplus::SolidBrush brush(
      Gdiplus::Color(255, RedOf(font.Color()), GreenOf(font.Color()), BlueOf(font.Color())));
  const auto format = LineFormat();
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  graphics.SetTextContrast(0);
  graphics.DrawString(wide.c_str(), static_cast<INT>(wide.size()), gdiFont.get(),
                      Gdiplus::PointF(x, y), format.get(), &brush);
}

TSize TextExtentOn(Gdiplus::Graphics& graphics, const TFont& font, const std::string& text) {
  const std::wstring wide = WideFromUtf8(text);
  const auto gdiFont = FontOf(font);
  const auto format = LineFormat();
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  graphics.SetTextContrast(0);
  Gdiplus::RectF box;
  graphics.MeasureString(wide.c_str(), static_cast<INT>(wide.size()), gdiFont.get(),
                         Gdiplus::PointF(0, 0), format.get(), &box);
  // An empty text still has the height of a line.
  const float lineHeight = gdiFont->GetHeight(&graphics);
  return {static_cast<int>(std::ceil(box.Width)),
          static_cast<int>(std::ceil(std::max(box.Height, lineHeight)))};
}
