/*
 * Turns raw mouse and cursor messages into calls on the form's client. A mouse message is sorted
 * into leave, move or button, its held keys and position are put into portable terms, and one
 * client call follows. True means the message was used here, false that it is left to the caller.
 * The only state carried between messages is the armed leave notice and the cursor chosen for the
 * client area.
 */
#include "platform/win32/Win32WindowPeer.h"

#include <optional>

#include "platform/Messages.h"
#include "platform/win32/Win32Dpi.h"

namespace {

struct MouseMessage {
  TMouseButton Button;
  enum class Kind { Down, Up, Double } What;
};

// Windows sends a double click as down, up, double, up, so the second press arrives as Double and
// not as another Down.
std::optional<MouseMessage> ButtonMessage(UINT msg) {
  using Kind = MouseMessage::Kind;
  switch (msg) {
    case WM_LBUTTONDOWN:
      return MouseMessage{TMouseButton::Left, Kind::Down};
    case WM_LBUTTONUP:
      return MouseMessage{TMouseButton::Left, Kind::Up};
    case WM_LBUTTONDBLCLK:
      return MouseMessage{TMouseButton::Left, Kind::Double};
    case WM_RBUTTONDOWN:
      return MouseMessage{TMouseButton::Right, Kind::Down};
    case WM_RBUTTONUP:
      return MouseMessage{TMouseButton::Right, Kind::Up};
    case WM_RBUTTONDBLCLK:
      return MouseMessage{TMouseButton::Right, Kind::Double};
    case WM_MBUTTONDOWN:
      return MouseMessage{TMouseButton::Middle, Kind::Down};
    case WM_MBUTTONUP:
      return MouseMessage{TMouseButton::Middle, Kind::Up};
    case WM_MBUTTONDBLCLK:
      return MouseMessage{TMouseButton::Middle, Kind::Double};
    default:
      return std::nullopt;
  }
}

// The keys and buttons held, as a mouse message's wParam reports them.
TShiftState ShiftState(WPARAM keys) {
  TShiftState shift;
  const std::pair<WPARAM, TShift> flags[] = {
      {MK_SHIFT, TShift::Shift},   {MK_CONTROL, TShift::Ctrl},   {MK_LBUTTON, TShift::Left},
      {MK_RBUTTON, TShift::Right}, {MK_MBUTTON, TShift::Middle},
  };
  for (const auto& [mask, flag] : flags) {
    if ((keys & mask) != 0) {
      shift = shift | flag;
    }
  }
  // Alt has no bit in wParam, so it is read from the key state, where a negative value means held.
  if (GetKeyState(VK_MENU) < 0) {
    shift = shift | TShift::Alt;
  }
  return shift;
}

LPCWSTR CursorName(TCursor cursor) {
  switch (cursor) {
    case TCursor::HandPoint:
      return IDC_HAND;
    case TCursor::SizeWE:
      return IDC_SIZEWE;
    case TCursor::SizeNS:
      return IDC_SIZENS;
    case TCursor::SizeNWSE:
      return IDC_SIZENWSE;
    case TCursor::SizeAll:
      return IDC_SIZEALL;
    case TCursor::Default:
      break;
  }
  return IDC_ARROW;
}

}  // namespace

TPoint TWin32WindowPeer::ClientPoint(LPARAM lParam) const {
  return ToLogical(TPoint{LParamX(lParam), LParamY(lParam)}, Dpi());
}

bool TWin32WindowPeer::HandleMouse(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MOUSELEAVE) {
    // A leave notice is spent once delivered; clearing the flag lets the next move ask for a new
    // one.
    trackingLeave_ = false;
    client_.PeerMouseLeave();
    return true;
  }
  if (msg == WM_MOUSEMOVE) {
    if (!trackingLeave_) {
      TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, Window(), 0};
      // If the request fails the flag stays false, and the next move tries again.
      trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
    client_.PeerMouseMove(ShiftState(wParam), ClientPoint(lParam));
    return true;
  }
  const auto button = ButtonMessage(msg);
  if (!button) {
    return false;
  }
  const TShiftState shift = ShiftState(wParam);
  const TPoint point = ClientPoint(lParam);
  switch (button->What) {
    case MouseMessage::Kind::Down:
      client_.PeerMouseDown(button->Button, shift, point);
      break;
    case MouseMessage::Kind::Up:
      client_.PeerMouseUp(button->Button, shift, point);
      break;
    case MouseMessage::Kind::Double:
      client_.PeerDoubleClick(button->Button, shift, point);
      break;
  }
  return true;
}

bool TWin32WindowPeer::HandleSetCursor(LPARAM lParam) {
  // The low word is the hit test. Over the frame the answer is false, so the form's cursor applies
  // to the client area alone.
  if (LOWORD(lParam) != HTCLIENT) {
    return false;
  }
  ::SetCursor(LoadCursorW(nullptr, CursorName(cursor_)));
  return true;
}
