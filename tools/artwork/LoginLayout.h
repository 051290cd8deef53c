#pragma once

// Rectangles of the login window (left, top, right, bottom, window coordinates) that the
// launcher artwork is composed around.
struct Box {
  int left, top, right, bottom;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

constexpr int kLoginWidth = 1024;
constexpr int kLoginHeight = 768;

constexpr Box kBrowserBox{403, 223, 925, 511};
constexpr Box kMinBox{826, 141, 872, 163};
constexpr Box kCloseBox{872, 141, 918, 163};
constexpr Box kHomeBox{390, 174, 464, 202};
constexpr Box kPayBox{468, 174, 542, 202};
constexpr Box kForumBox{767, 174, 841, 202};
constexpr Box kServiceBox{845, 174, 919, 202};

// The visible panel of the artwork and its scenic left part.
constexpr Box kPanelBox{64, 112, 960, 600};
constexpr Box kSceneBox{76, 124, 380, 588};
