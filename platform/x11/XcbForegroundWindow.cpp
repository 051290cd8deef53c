// The foreground window over the X protocol. xcb hands every error back with
// its request, so a window that vanishes while it is being asked about ends
// the query cleanly, without the process-wide error handler of Xlib; each
// call has its own connection, so any thread may ask.
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/ForegroundWindow.h"

namespace {

struct ConnectionDeleter {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

template <class Reply>
struct ReplyDeleter {
  // xcb allocates replies with malloc, so delete would be wrong here.
  void operator()(Reply* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, ReplyDeleter<Reply>>;

// Waits for a reply; an error reply comes back empty.
template <class Reply, class Cookie, class Fetch>
ReplyPtr<Reply> Ask(xcb_connection_t* connection, Cookie cookie, Fetch fetch) {
  // Passing a place for the error makes xcb hand it over here instead of queueing it as an event.
  // The caller then owns it; free accepts the null left by a successful request.
  xcb_generic_error_t* error = nullptr;
  ReplyPtr<Reply> reply(fetch(connection, cookie, &error));
  std::free(error);
  return reply;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  auto reply = Ask<xcb_intern_atom_reply_t>(
      connection,
      xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()),
      xcb_intern_atom_reply);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Borrows the connection, so it must not outlive the owning handle in QueryForegroundWindow.
struct Desktop {
  xcb_connection_t* Connection;
  xcb_window_t Root;
  TRect ScreenRect;
};

std::optional<TRect> PrimaryMonitorByRandr(const Desktop& desktop) {
  // xcb caches this data and keeps ownership, so it is not freed.
  const auto* extension = xcb_get_extension_data(desktop.Connection, &xcb_randr_id);
  if (extension == nullptr || !extension->present) {
    return std::nullopt;
  }
  auto version = Ask<xcb_randr_query_version_reply_t>(
      desktop.Connection, xcb_randr_query_version(desktop.Connection, 1, 5),
      xcb_randr_query_version_reply);
  // Monitor lists came with RandR 1.5, so a server that answers 1.4 is turned away here before it
  // gets a request it does not know.
  if (!version || (version->major_version == 1 && version->minor_version < 5)) {
    return std::nullopt;
  }
  auto monitors = Ask<xcb_randr_get_monitors_reply_t>(
      desktop.Connection, xcb_randr_get_monitors(desktop.Connection, desktop.Root, 1),
      xcb_randr_get_monitors_reply);
  if (!monitors) {
    return std::nullopt;
  }
  std::optional<TRect> first;
  for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
       xcb_randr_monitor_info_next(&it)) {
    const auto& info = *it.data;
    const auto rect = TRect::FromSize(info.x, info.y, info.width, info.height);
    if (info.primary) {
      return rect;
    }
    // Remembers the first monitor for setups where none is marked primary. An empty list gives no
    // rectangle, and the caller falls back to the whole screen.
    if (!first) {
      first = rect;
    }
  }
  return first;
}

// The active window of an EWMH window manager, else the input focus.
xcb_window_t ForegroundWindowId(const Desktop& desktop) {
  const xcb_atom_t activeWindow = InternAtom(desktop.Connection, "_NET_ACTIVE_WINDOW");
  if (activeWindow != XCB_ATOM_NONE) {
    auto property = Ask<xcb_get_property_reply_t>(
        desktop.Connection,
        xcb_get_property(desktop.Connection, 0, desktop.Root, activeWindow, XCB_ATOM_WINDOW, 0, 1),
        xcb_get_property_reply);
    // One 32-bit unit was requested, so a usable value has format 32 and exactly 4 bytes. A
    // missing or malformed property falls through to the input focus.
    if (property && property->format == 32 && xcb_get_property_value_length(property.get()) == 4) {
      xcb_window_t window;
      std::memcpy(&window, xcb_get_property_value(property.get()), sizeof window);
      if (window != XCB_WINDOW_NONE) {
        return window;
      }
    }
  }
  auto focus = Ask<xcb_get_input_focus_reply_t>(
      desktop.Connection, xcb_get_input_focus(desktop.Connection), xcb_get_input_focus_reply);
  // Pointer-root focus follows the mouse and names no particular window. A focus of none is
  // returned as it is, since it equals XCB_WINDOW_NONE.
  if (!focus || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
    return XCB_WINDOW_NONE;
  }
  return focus->focus;
}

// The inside of the window's border, in root coordinates.
std::optional<TRect> ClientRectOnScreen(const Desktop& desktop, xcb_window_t window) {
  auto geometry = Ask<xcb_get_geometry_reply_t>(
      desktop.Connection, xcb_get_geometry(desktop.Connection, window), xcb_get_geometry_reply);
  // Geometry gives a position relative to the parent, so only its size is used. The window's own
  // point (0, 0), translated to the root, gives the position on screen.
  auto origin = Ask<xcb_translate_coordinates_reply_t>(
      desktop.Connection, xcb_translate_coordinates(desktop.Connection, window, desktop.Root, 0, 0),
      xcb_translate_coordinates_reply);
  if (!geometry || !origin) {
    return std::nullopt;
  }
  return TRect::FromSize(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

struct TreeStep {
  xcb_window_t Parent;
  bool IsTopLevel;
};

// A window is top-level when the window manager manages it (it carries
// WM_STATE) or when it sits directly on the root; the frames a window manager
// wraps around top-level windows are none of the application's.
std::optional<TreeStep> StepUp(const Desktop& desktop, xcb_atom_t wmState, xcb_window_t window) {
  auto tree = Ask<xcb_query_tree_reply_t>(
      desktop.Connection, xcb_query_tree(desktop.Connection, window), xcb_query_tree_reply);
  if (!tree) {
    return std::nullopt;
  }
  // Sitting directly on the root settles the matter without asking for WM_STATE, so this also
  // works for windows that no window manager handles.
  if (tree->parent == desktop.Root || tree->parent == XCB_WINDOW_NONE) {
    return TreeStep{tree->parent, true};
  }
  auto state = Ask<xcb_get_property_reply_t>(
      desktop.Connection,
      xcb_get_property(desktop.Connection, 0, window, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
      xcb_get_property_reply);
  if (!state) {
    return std::nullopt;
  }
  return TreeStep{tree->parent, state->type != XCB_ATOM_NONE};
}

// Collects rectangles from the given window outwards to its top-level window, both included. For a
// focused child C in a top-level window T inside a frame F, the chain is C, T; a window that is
// itself top-level gives one entry.
std::optional<std::vector<TRect>> ClientRectChain(const Desktop& desktop, xcb_window_t window) {
  const xcb_atom_t wmState = InternAtom(desktop.Connection, "WM_STATE");
  std::vector<TRect> chain;
  while (true) {
    const auto rect = ClientRectOnScreen(desktop, window);
    const auto step = StepUp(desktop, wmState, window);
    // One failed request, as when a window closes midway, discards the whole chain, so callers get
    // no partial one.
    if (!rect || !step) {
      return std::nullopt;
    }
    chain.push_back(*rect);
    if (step->IsTopLevel) {
      return chain;
    }
    window = step->Parent;
  }
}

}  // namespace

std::optional<TForegroundWindow> QueryForegroundWindow() {
  int screenNumber = 0;
  Connection connection(xcb_connect(nullptr, &screenNumber));
  // xcb_connect returns an object even when it fails, so the error is asked for here, and the
  // handle still has to disconnect it.
  if (xcb_connection_has_error(connection.get())) {
    return std::nullopt;
  }
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
  // Screens can be reached only by stepping from the first; the default screen's number says how
  // many steps to take.
  for (int i = 0; i < screenNumber && screens.rem; ++i) {
    xcb_screen_next(&screens);
  }
  if (!screens.rem) {
    return std::nullopt;
  }
  const xcb_screen_t& screen = *screens.data;
  const Desktop desktop{connection.get(), screen.root,
                        TRect::FromSize(0, 0, screen.width_in_pixels, screen.height_in_pixels)};

  const xcb_window_t foreground = ForegroundWindowId(desktop);
  // The root stands for the desktop itself, not for an application's window.
  if (foreground == XCB_WINDOW_NONE || foreground == desktop.Root) {
    return std::nullopt;
  }
  auto chain = ClientRectChain(desktop, foreground);
  if (!chain) {
    return std::nullopt;
  }
  // Without a monitor from RandR the whole X screen stands in, which may span several monitors.
  return TForegroundWindow{std::move(*chain),
                           PrimaryMonitorByRandr(desktop).value_or(desktop.ScreenRect)};
}
