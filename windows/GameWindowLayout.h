#pragma once

#include <string>

#include "platform/Types.h"

// The game window's geometry rules, kept apart from the window so that they
// can be checked for any screen.
namespace game_layout {

// Design client size of the game window and its restored size.
inline constexpr int kDesignWidth = 936;
inline constexpr int kDesignHeight = 565;
inline constexpr int kRestoredWidth = 1026;
inline constexpr int kRestoredHeight = 717;
inline constexpr int kRestoredTop = 2;
inline constexpr int kTitleBarHeight = 33;
// The page title label's widest extent, and the gap to the return link.
inline constexpr int kTitleMaxWidth = 350;
inline constexpr int kReturnLinkGap = 10;
// The settings menu opens this far below the settings button's top.
inline constexpr int kSettingMenuDrop = 25;

// The maximised window: the screen less the taskbar's band. With the taskbar
// at the bottom edge (or none) this is the full screen width at (0, 0) with
// the taskbar's height taken off.
TRect MaximizedRect(const TRect& screen, const TRect& taskbar);

// The restored window's left edge: half the screen width less half the
// window width, a half going to the even neighbour.
int CenteredLeft(int screenWidth, int windowWidth);

// The content panel: 2 px over the title bar's bottom, 2 px past the left
// and right edges and 1 px past the bottom edge, so no page border shows.
TRect ContentBounds(int titleTop, int titleHeight, int windowWidth, int windowHeight);

// The return link's left edge beside the page title label.
int ReturnLinkLeft(int titleLeft, int titleWidth);

}  // namespace game_layout
