/*
 * Decides, without keeping state, whether a page's window or download request goes through; the
 * caller supplies the spent gesture and the open window count, and must record a newly spent
 * gesture itself.
 */
#include "platform/BrowserPageRules.h"

#include "platform/WebAddress.h"

TPageRefusal NewWindowRefusal(const TPageRequest& request, std::uint64_t spentGesture,
                              std::size_t openWindows) {
  if (!IsWebAddress(request.Url)) {
    return TPageRefusal::NotWebAddress;
  }
  // Tested before the spent gesture, which is also 0 until a view's first window, so that a
  // request without a gesture gets this reason.
  if (request.Gesture == 0) {
    return TPageRefusal::NoGesture;
  }
  // After gesture 7 has opened a window, another request with 7 stops here, while one with 8 goes
  // on to the window limit.
  if (request.Gesture == spentGesture) {
    return TPageRefusal::GestureSpent;
  }
  if (openWindows >= kMaxPopupWindows) {
    return TPageRefusal::TooManyWindows;
  }
  return TPageRefusal::None;
}

TPageRefusal DownloadRefusal(const TPageRequest& request) {
  if (!IsWebAddress(request.Url)) {
    return TPageRefusal::NotWebAddress;
  }
  return request.Gesture == 0 ? TPageRefusal::NoGesture : TPageRefusal::None;
}

std::string_view RefusalReason(TPageRefusal refusal) {
  switch (refusal) {
    case TPageRefusal::None:
      return "allowed";
    case TPageRefusal::NotWebAddress:
      return "not a web address";
    case TPageRefusal::NoGesture:
      return "no click or key press of the player started it";
    case TPageRefusal::GestureSpent:
      return "the player's click or key press has already opened a window";
    case TPageRefusal::TooManyWindows:
      return "the pages' windows are at their limit";
  }
  return "refused";
}
