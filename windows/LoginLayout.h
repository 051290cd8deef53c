#pragma once

#include "platform/Types.h"

// Where the login window's controls sit, in window coordinates, and the
// rules that place its status text and answer its hit tests.
namespace login_layout {

inline constexpr int kWidth = 1024;
inline constexpr int kHeight = 768;

inline constexpr TRect BrowserRect{403, 223, 925, 511};
inline constexpr TRect MinRect{826, 141, 872, 163};
inline constexpr TRect CloseRect{872, 141, 918, 163};
inline constexpr TRect HomePageRect{390, 174, 464, 202};
inline constexpr TRect PayRect{468, 174, 542, 202};
inline constexpr TRect BbsRect{767, 174, 841, 202};
inline constexpr TRect ServiceRect{845, 174, 919, 202};

// BrowserRect with every coordinate negated and swapped with its opposite:
// the same size, wholly outside the window.
constexpr TRect OutOfSight(const TRect& rect) {
  return {-rect.Right, -rect.Bottom, -rect.Left, -rect.Top};
}

// The top-left corner that centres a box of `size` in `area`, each half
// rounded to the nearest integer with ties to even.
TPoint CenteredIn(const TRect& area, TSize size);

// The window's answer to WM_NCHITTEST: the bottom-right 6 x 6 corner sizes
// both ways, the last 4 columns and rows size one way, anything else keeps
// the default result.
int HitTest(int defaultResult, TPoint cursor, const TRect& window);

}  // namespace login_layout
