#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/BrowserPeer.h"

// What a page may start on its own, as browsers rule it: a window or a
// download only in answer to the player's own click or key press, and only
// for a web address.

// The windows of their own that pages may have open at once. A game or the
// platform opens one or two (a shop, a help page) at a time; each costs the
// player about 35 MiB, and more of them would only pile up over the launcher.
constexpr std::size_t kMaxPopupWindows = 4;

enum class TPageRefusal {
  None,
  NotWebAddress,
  NoGesture,
  // The click or key press has already opened a window.
  GestureSpent,
  TooManyWindows,
};

// spentGesture: the gesture that opened the view's last window.
TPageRefusal NewWindowRefusal(const TPageRequest& request, std::uint64_t spentGesture,
                              std::size_t openWindows);
TPageRefusal DownloadRefusal(const TPageRequest& request);
std::string_view RefusalReason(TPageRefusal refusal);
