#include "platform/Canvas.h"

#include <algorithm>

#include "platform/Picture.h"

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) {
  if (peer_ == nullptr) {
    return;
  }
  graphic.Draw(*this, rect);
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
  StretchDraw(TRect::FromSize(x, y, graphic.Width(), graphic.Height()), graphic);
}

void TCanvas::FillRect(const TRect& rect) {
  if (peer_ == nullptr || brush_.Style == TBrushStyle::Clear) {
    return;
  }
  peer_->FillRect(rect, brush_.Color);
}

void TCanvas::FillRoundRect(const TRect& rect, int radius) {
  if (peer_ == nullptr || brush_.Style == TBrushStyle::Clear || rect.Width() <= 0 ||
      rect.Height() <= 0) {
    return;
  }
  peer_->FillRoundRect(rect, std::min({radius, rect.Width() / 2, rect.Height() / 2}), brush_.Color);
}

void TCanvas::Rectangle(const TRect& rect) {
  if (peer_ == nullptr) {
    return;
  }
  FillRect(rect);
  peer_->FrameRect(rect, pen_);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (peer_ == nullptr) {
    return;
  }
  if (brush_.Style != TBrushStyle::Clear) {
    const TSize extent = peer_->TextExtent(font_, text);
    FillRect(TRect::FromSize(x, y, extent.Width, extent.Height));
  }
  peer_->DrawText(x, y, font_, text);
}

TSize TCanvas::TextExtent(const std::string& text) const {
  return MeasureText(font_, text);
}

int TCanvas::TextHeight(const std::string& text) const {
  return TextExtent(text).Height;
}

int TCanvas::TextWidth(const std::string& text) const {
  return TextExtent(text).Width;
}

TSize TCanvas::MeasureText(const TFont& font, const std::string& text) {
  return MeasureTextExtent(font, text);
}
