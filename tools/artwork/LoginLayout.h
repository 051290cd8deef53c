#pragma once

#include "windows/LoginLayout.h"

// Rectangles of the login window (left, top, right, bottom, window coordinates) that the
// launcher artwork is composed around: the window's own, and the artwork's panel.
struct Box {
  int left, top, right, bottom;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

constexpr Box BoxOf(const TRect& rect) {
  return {rect.Left, rect.Top, rect.Right, rect.Bottom};
}

constexpr int kLoginWidth = login_layout::kWidth;
constexpr int kLoginHeight = login_layout::kHeight;

constexpr Box kBrowserBox = BoxOf(login_layout::BrowserRect);
constexpr Box kMinBox = BoxOf(login_layout::MinRect);
constexpr Box kCloseBox = BoxOf(login_layout::CloseRect);
constexpr Box kHomeBox = BoxOf(login_layout::HomePageRect);
constexpr Box kPayBox = BoxOf(login_layout::PayRect);
constexpr Box kForumBox = BoxOf(login_layout::BbsRect);
constexpr Box kServiceBox = BoxOf(login_layout::ServiceRect);

// The visible panel of the artwork and its scenic left part.
constexpr Box kPanelBox{64, 112, 960, 600};
constexpr Box kSceneBox{76, 124, 380, 588};
