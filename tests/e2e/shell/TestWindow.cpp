/*
 * Creates and removes the X windows, connection and RandR monitors that the tests work with, each
 * tied to the lifetime of an object. Windows and monitors borrow the Display pointer, so the
 * connection must outlive them. Changes end with XSync, which returns once the server has
 * processed them, so other connections see the result; it does not wait for the window manager to
 * react.
 */
#include "tests/e2e/shell/TestWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <array>
#include <stdexcept>
#include <string>

namespace {

Atom AtomNamed(Display* display, const std::string& name) {
  // False creates the atom when no client has used the name yet.
  return XInternAtom(display, name.c_str(), False);
}

void SetAtoms(Display* display, Window window, const std::string& property,
              const std::vector<std::string>& names) {
  std::vector<Atom> atoms;
  for (const auto& name : names) {
    atoms.push_back(AtomNamed(display, name));
  }
  // Format 32 makes Xlib read an array of long, whatever the width of long. Atom is an unsigned
  // long, so the vector's data fits as it is.
  XChangeProperty(display, window, AtomNamed(display, property), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
}

void RemoveDecorations(Display* display, Window window) {
  constexpr long kDecorationsFlag = 2;
  // The flag marks the decorations field, the third one, as valid; its value 0 asks for no frame
  // at all.
  const std::array<long, 5> hints{kDecorationsFlag, 0, 0, 0, 0};
  const Atom motifHints = AtomNamed(display, "_MOTIF_WM_HINTS");
  XChangeProperty(display, window, motifHints, motifHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints.data()), hints.size());
}

// Asks the window manager to keep the position and size the program chose.
void KeepGeometry(Display* display, Window window, const wgqb::testsupport::ScreenRect& geometry) {
  XSizeHints hints{};
  // The US flags present the values as the user's choice, which window managers respect more
  // readily than a program's default.
  hints.flags = USPosition | USSize;
  hints.x = geometry.x;
  hints.y = geometry.y;
  hints.width = geometry.width;
  hints.height = geometry.height;
  XSetWMNormalHints(display, window, &hints);
}

}  // namespace

TestWindow::TestWindow(Display* display, const TestWindowRequest& request)
    : display_(display),
      window_(XCreateSimpleWindow(display, DefaultRootWindow(display), request.Geometry.x,
                                  request.Geometry.y, request.Geometry.width,
                                  request.Geometry.height, 0, 0,
                                  WhitePixel(display, DefaultScreen(display)))) {
  XStoreName(display_, window_, "foreground test window");
  // Hints, states and decorations are set before the window maps, because the window manager reads
  // them when it takes the window over.
  KeepGeometry(display_, window_, request.Geometry);
  if (!request.States.empty()) {
    SetAtoms(display_, window_, "_NET_WM_STATE", request.States);
  }
  if (!request.Decorated) {
    RemoveDecorations(display_, window_);
  }
  XMapWindow(display_, window_);
  XSync(display_, False);
}

TestWindow::TestWindow(Display* display, const TestWindow& parent,
                       wgqb::testsupport::ScreenRect geometry)
    : display_(display),
      window_(XCreateSimpleWindow(display, parent.Id(), geometry.x, geometry.y, geometry.width,
                                  geometry.height, 0, 0,
                                  BlackPixel(display, DefaultScreen(display)))) {
  XMapWindow(display_, window_);
  XSync(display_, False);
}

TestWindow::~TestWindow() {
  // Destroying a parent destroys its children too, so a child TestWindow must go before its
  // parent; otherwise this call names a window that is gone, an X error.
  XDestroyWindow(display_, window_);
  XSync(display_, False);
}

// Focus can go only to a viewable window, and the window manager maps a new
// window in its own time: until then there is nothing to focus.
void TestWindow::Focus() const {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, window_, &attributes) == 0 ||
      attributes.map_state != IsViewable) {
    return;
  }
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  XSync(display_, False);
}

TestDisplay::TestDisplay(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
  // Throwing from the constructor means the destructor does not run, so XCloseDisplay never gets a
  // null pointer.
  if (display_ == nullptr) {
    throw std::runtime_error("cannot open display " + name);
  }
}

TestDisplay::~TestDisplay() {
  XCloseDisplay(display_);
}

TestMonitors::TestMonitors(Display* display,
                           const std::vector<wgqb::testsupport::ScreenRect>& monitors)
    : display_(display) {
  for (const auto& monitor : monitors) {
    XRRMonitorInfo info{};
    // names_ grows with each turn, so the monitors are called WGQB-TEST-0, WGQB-TEST-1 and so on,
    // and it is empty only for the first, which becomes primary.
    info.name = AtomNamed(display_, "WGQB-TEST-" + std::to_string(names_.size()));
    info.primary = names_.empty();
    info.x = monitor.x;
    info.y = monitor.y;
    info.width = monitor.width;
    info.height = monitor.height;
    // The size in millimetres is a plausible filler, a quarter of the pixels: 683 pixels give 170.
    info.mwidth = monitor.width / 4;
    info.mheight = monitor.height / 4;
    XRRSetMonitor(display_, DefaultRootWindow(display_), &info);
    names_.push_back(info.name);
  }
  XSync(display_, False);
}

TestMonitors::~TestMonitors() {
  for (const auto name : names_) {
    XRRDeleteMonitor(display_, DefaultRootWindow(display_), name);
  }
  XSync(display_, False);
}

void ForgetActiveWindow(Display* display) {
  XDeleteProperty(display, DefaultRootWindow(display), AtomNamed(display, "_NET_ACTIVE_WINDOW"));
  XSync(display, False);
}
