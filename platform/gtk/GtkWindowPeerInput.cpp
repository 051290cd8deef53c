/*
 * Turns GDK's button, motion, crossing and key events into calls on the window's client, and
 * passes drag, capture and cursor requests back to GTK and GDK. Pointer handlers report only
 * events of the layout's bin window. An accepted press is stored in lastPress and buttonsDown,
 * which all windows share: the next press is compared with it to find a double click, and a drag
 * takes its button and time from it. Keys are offered to the client first as a key message, then
 * as a character.
 */
#include <cmath>
#include <optional>

#include "platform/Messages.h"
#include "platform/gtk/GtkWindowPeer.h"

// Pointer and keys: presses, releases, moves and leaves on the form's own
// surface go to the form's mouse routing; keys go to the form's message hook
// before GTK hands them to the focused widget.

namespace {

// The pointer is one for all windows: the press that a window-manager drag
// continues may have happened on another window of the application.
struct LastPress {
  // Compared with `this` and never dereferenced, so it may outlast the window it names.
  const void* Peer = nullptr;
  guint Button = 0;
  guint32 Time = 0;
  // Root coordinates, so two presses compare by their place on the screen even if the window moved
  // between them.
  double X = 0;
  double Y = 0;
  bool WasDouble = false;
};
std::optional<LastPress> lastPress;
// Bit n is set while button n is down: left and right together give 2 + 8 = 10.
guint buttonsDown = 0;

std::optional<TMouseButton> MouseButton(guint button) {
  switch (button) {
    case 1:
      return TMouseButton::Left;
    case 2:
      return TMouseButton::Middle;
    case 3:
      return TMouseButton::Right;
    default:
      return std::nullopt;
  }
}

TShift ButtonShift(TMouseButton button) {
  switch (button) {
    case TMouseButton::Left:
      return TShift::Left;
    case TMouseButton::Right:
      return TShift::Right;
    case TMouseButton::Middle:
      return TShift::Middle;
  }
  return TShift::Left;
}

TShiftState ShiftState(guint state) {
  TShiftState shift;
  const std::pair<guint, TShift> flags[] = {
      {GDK_SHIFT_MASK, TShift::Shift},   {GDK_MOD1_MASK, TShift::Alt},
      {GDK_CONTROL_MASK, TShift::Ctrl},  {GDK_BUTTON1_MASK, TShift::Left},
      {GDK_BUTTON3_MASK, TShift::Right}, {GDK_BUTTON2_MASK, TShift::Middle},
  };
  for (const auto& [mask, flag] : flags) {
    if (state & mask) {
      shift = shift | flag;
    }
  }
  return shift;
}

// Rounds down, not towards zero: a drag can leave the window at the left or top, where -0.5 must
// become -1 and not 0, a point inside.
TPoint ClientPoint(double x, double y) {
  return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

int SettingOf(const char* name) {
  int value = 0;
  g_object_get(gtk_settings_get_default(), name, &value, nullptr);
  return value;
}

GdkWindowEdge EdgeOf(int hitTest) {
  switch (hitTest) {
    case HitTest::Left:
      return GDK_WINDOW_EDGE_WEST;
    case HitTest::Top:
      return GDK_WINDOW_EDGE_NORTH;
    case HitTest::TopLeft:
      return GDK_WINDOW_EDGE_NORTH_WEST;
    case HitTest::TopRight:
      return GDK_WINDOW_EDGE_NORTH_EAST;
    case HitTest::Bottom:
      return GDK_WINDOW_EDGE_SOUTH;
    case HitTest::BottomLeft:
      return GDK_WINDOW_EDGE_SOUTH_WEST;
    case HitTest::Right:
      return GDK_WINDOW_EDGE_EAST;
    default:
      return GDK_WINDOW_EDGE_SOUTH_EAST;
  }
}

// The button held for a window-manager drag and the time of its press.
std::pair<gint, guint32> DragButton() {
  // lastPress outlives the release for the double-click test, so the bit tells whether its button
  // is still held. If right is clicked while left is held, lastPress names button 3, its bit is
  // clear, and the drag falls back to button 1.
  if (lastPress && (buttonsDown & (1u << lastPress->Button)) != 0) {
    return {static_cast<gint>(lastPress->Button), lastPress->Time};
  }
  return {1, GDK_CURRENT_TIME};
}

}  // namespace

// Event coordinates are relative to the event's own window, so only those of the bin window are
// client coordinates. Events that a native child leaves unhandled can carry the child's window
// instead.
bool TGtkWindowPeer::OnOwnSurface(const GdkEvent* event) const {
  return event->any.window == gtk_layout_get_bin_window(GTK_LAYOUT(layout_));
}

bool TGtkWindowPeer::IsDoubleClick(const GdkEventButton& event) const {
  // WasDouble makes a third quick press start afresh: presses at 0, 100 and 200 ms give single,
  // double, single.
  if (!lastPress || lastPress->Peer != this || lastPress->Button != event.button ||
      lastPress->WasDouble) {
    return false;
  }
  // Unsigned subtraction carries over the wrap of the 32-bit millisecond clock: a press at
  // 4294967290 and one at 10 are 16 ms apart.
  const auto elapsed = static_cast<int>(event.time - lastPress->Time);
  const int distance = SettingOf("gtk-double-click-distance");
  return elapsed <= SettingOf("gtk-double-click-time") &&
         std::abs(event.x_root - lastPress->X) <= distance &&
         std::abs(event.y_root - lastPress->Y) <= distance;
}

gboolean TGtkWindowPeer::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* peer = static_cast<TGtkWindowPeer*>(self);
  const auto button = MouseButton(event->button);
  // GDK adds its own double-click events after the second press; the second
  // press itself is the one that becomes the double click here.
  if (!button || event->type != GDK_BUTTON_PRESS ||
      !peer->OnOwnSurface(reinterpret_cast<GdkEvent*>(event))) {
    return FALSE;
  }
  const bool isDouble = peer->IsDoubleClick(*event);
  // Stored after IsDoubleClick has read the previous press, and before the client is told, because
  // a client that starts a drag from its handler needs this press in DragButton.
  lastPress = LastPress{peer, event->button, event->time, event->x_root, event->y_root, isDouble};
  buttonsDown |= 1u << event->button;
  // GDK reports the state from just before the event, so a press lacks its own button and a
  // release still has it. Ctrl with a left click gives Ctrl and Left here, and Ctrl alone in
  // OnButtonRelease.
  const TShiftState shift = ShiftState(event->state) | ButtonShift(*button);
  const TPoint point = ClientPoint(event->x, event->y);
  if (isDouble) {
    peer->client_.PeerDoubleClick(*button, shift, point);
  } else {
    peer->client_.PeerMouseDown(*button, shift, point);
  }
  return TRUE;
}

gboolean TGtkWindowPeer::OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* peer = static_cast<TGtkWindowPeer*>(self);
  const auto button = MouseButton(event->button);
  // Cleared before the checks, so that a release on another surface does not leave the button
  // marked as held.
  buttonsDown &= ~(1u << event->button);
  if (!button || !peer->OnOwnSurface(reinterpret_cast<GdkEvent*>(event))) {
    return FALSE;
  }
  const TShiftState shift = ShiftState(event->state).Without(ButtonShift(*button));
  peer->client_.PeerMouseUp(*button, shift, ClientPoint(event->x, event->y));
  return TRUE;
}

gboolean TGtkWindowPeer::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
  auto* peer = static_cast<TGtkWindowPeer*>(self);
  if (!peer->OnOwnSurface(reinterpret_cast<GdkEvent*>(event))) {
    return FALSE;
  }
  peer->client_.PeerMouseMove(ShiftState(event->state), ClientPoint(event->x, event->y));
  return TRUE;
}

gboolean TGtkWindowPeer::OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer self) {
  auto* peer = static_cast<TGtkWindowPeer*>(self);
  if (!peer->OnOwnSurface(reinterpret_cast<GdkEvent*>(event))) {
    return FALSE;
  }
  peer->client_.PeerMouseLeave();
  return FALSE;
}

// The native child that has the focus, when it names a handle; else the
// window itself (0).
THandle TGtkWindowPeer::KeyTarget() const {
  // The focus may be on a widget deep inside a native child, so the walk goes up through the
  // parents until one carries a handle.
  for (GtkWidget* widget = gtk_window_get_focus(Window()); widget != nullptr && widget != layout_;
       widget = gtk_widget_get_parent(widget)) {
    if (gpointer handle = g_object_get_data(G_OBJECT(widget), kNativeChildHandleKey)) {
      return reinterpret_cast<THandle>(handle);
    }
  }
  return 0;
}

gboolean TGtkWindowPeer::OnKey(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* peer = static_cast<TGtkWindowPeer*>(self);
  const auto message = peer->keys_.KeyMessage(*event);
  if (!message) {
    return FALSE;
  }
  // Taken before the first PeerKey: the character then goes to the same target even if the key
  // message moved the focus, and peer is not read again after the client has run.
  IWindowPeerClient& client = peer->client_;
  const THandle target = peer->KeyTarget();
  if (client.PeerKey(target, message->Msg, message->WParam, message->LParam)) {
    return TRUE;
  }
  const auto character = TKeyTranslator::CharMessage(*event, *message);
  if (character && client.PeerKey(target, character->Msg, character->WParam, character->LParam)) {
    return TRUE;
  }
  return FALSE;
}

void TGtkWindowPeer::BeginMoveDrag(TPoint screen) {
  const auto [button, time] = DragButton();
  gtk_window_begin_move_drag(Window(), button, screen.X, screen.Y, time);
}

void TGtkWindowPeer::BeginResizeDrag(int hitTest, TPoint screen) {
  const auto [button, time] = DragButton();
  gtk_window_begin_resize_drag(Window(), EdgeOf(hitTest), button, screen.X, screen.Y, time);
}

void TGtkWindowPeer::SetCapture(bool capture) {
  // A press already keeps the pointer with this window (GDK's implicit grab);
  // releasing it ends that grab, as ReleaseCapture does.
  if (!capture && buttonsDown != 0) {
    gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
  }
}

void TGtkWindowPeer::SetCursor(TCursor cursor) {
  const char* name = nullptr;
  switch (cursor) {
    case TCursor::Default:
      break;
    case TCursor::HandPoint:
      name = "pointer";
      break;
    case TCursor::SizeWE:
      name = "ew-resize";
      break;
    case TCursor::SizeNS:
      name = "ns-resize";
      break;
    case TCursor::SizeNWSE:
      name = "nwse-resize";
      break;
    case TCursor::SizeAll:
      name = "move";
      break;
  }
  GdkWindow* surface = gtk_layout_get_bin_window(GTK_LAYOUT(layout_));
  if (surface == nullptr) {
    return;
  }
  // A null cursor, as for Default, makes the surface show its parent window's cursor.
  GObjectPtr<GdkCursor> shape(name ? gdk_cursor_new_from_name(gdk_window_get_display(surface), name)
                                   : nullptr);
  gdk_window_set_cursor(surface, shape.get());
}
