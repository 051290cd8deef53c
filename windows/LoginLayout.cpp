/*
 * Centres a window and turns cursor positions at its right and bottom edges into resize hits.
 */
#include "windows/LoginLayout.h"

#include <cmath>

#include "platform/Messages.h"

namespace login_layout {

namespace {

// Rounds half-integers to the even neighbour, as the window rules ask.
int RoundHalfToEven(double value) {
  // Relies on the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace

TPoint CenteredIn(const TRect& area, TSize size) {
  return {area.Left + RoundHalfToEven((area.Width() - size.Width) / 2.0),
          area.Top + RoundHalfToEven((area.Height() - size.Height) / 2.0)};
}

int HitTest(int defaultResult, TPoint cursor, const TRect& window) {
  // The corner goes first, or the edge tests below would claim its pixels.
  if (cursor.X >= window.Right - 6 && cursor.Y >= window.Bottom - 6) {
    return ::HitTest::BottomRight;
  }
  if (cursor.X >= window.Right - 4) {
    return ::HitTest::Right;
  }
  if (cursor.Y >= window.Bottom - 4) {
    return ::HitTest::Bottom;
  }
  return defaultResult;
}

}  // namespace login_layout
