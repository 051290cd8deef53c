#include "windows/GameWindowLayout.h"

namespace game_layout {

TRect MaximizedRect(const TRect& screen, const TRect& taskbar) {
  const int width = screen.Width();
  const int height = screen.Height();
  if (taskbar.IsEmpty() || (taskbar.Bottom >= screen.Bottom && taskbar.Width() >= width)) {
    return TRect::FromSize(0, 0, width, height - taskbar.Height());
  }
  // A taskbar at another edge: taking its height off the screen height would
  // leave no window at all (left, right) or put the window under it (top).
  if (taskbar.Top <= screen.Top && taskbar.Width() >= width) {
    return TRect::FromSize(0, taskbar.Height(), width, height - taskbar.Height());
  }
  if (taskbar.Left <= screen.Left) {
    return TRect::FromSize(taskbar.Width(), 0, width - taskbar.Width(), height);
  }
  return TRect::FromSize(0, 0, width - taskbar.Width(), height);
}

int CenteredLeft(int screenWidth, int windowWidth) {
  const int twice = screenWidth - windowWidth;
  if (twice % 2 == 0) {
    return twice / 2;
  }
  const int below = (twice - 1) / 2;
  return below % 2 == 0 ? below : below + 1;
}

TRect ContentBounds(int titleTop, int titleHeight, int windowWidth, int windowHeight) {
  return TRect::FromSize(-2, titleTop + titleHeight - 2, windowWidth + 4,
                         windowHeight - titleHeight + 3);
}

int ReturnLinkLeft(int titleLeft, int titleWidth) {
  return titleLeft + titleWidth + kReturnLinkGap;
}

}  // namespace game_layout
