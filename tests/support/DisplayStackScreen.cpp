/*
 * Reads windows, properties and pixels of an X server through Xlib. A ScreenProbe holds one
 * connection; its searches walk the window tree from the root or read the lists that the window
 * manager keeps on the root, then ask about one window at a time. Xlib's replies go into owners
 * that free them, and images are copied into Screenshot values that no longer need the connection.
 * Queries on windows that may disappear run under ErrorsIgnored, so that a lost window shows as a
 * failed call and not as an error in the handler installed before.
 */
#include "tests/support/DisplayStackScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace wgqb::testsupport {
namespace {

struct XFreeDeleter {
  void operator()(void* data) const { XFree(data); }
};

// XDestroyImage frees the pixel data along with the struct, which XFree alone would leave behind.
struct ImageDeleter {
  void operator()(XImage* image) const { XDestroyImage(image); }
};

// One property of a window as the server returns it, freed with it.
struct Property {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  std::unique_ptr<unsigned char, XFreeDeleter> data;
};

// length counts 32-bit units, so the default reads at most 16 KiB: 4096 items of format 32, or
// 16384 characters of format 8. A failed request leaves data null, which the callers test before
// they look at the items.
Property ReadProperty(Display* display, Window window, const char* name, Atom type,
                      long length = 4096) {
  Property property;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, length, False, type,
                         &property.type, &property.format, &property.count, &remaining,
                         &data) == Success) {
    property.data.reset(data);
  }
  return property;
}

// The raw items of a property of 32-bit format (atoms, windows, cardinals), as longs.
std::vector<long> LongProperty(Display* display, Window window, const char* name, Atom type) {
  const Property property = ReadProperty(display, window, name, type);
  if (!property.data || property.format != 32) {
    return {};
  }
  // Xlib hands over items of format 32 as C longs, eight bytes each on 64-bit Linux, so a cast to
  // a 32-bit type would take the halves of one item for two.
  const auto* items = reinterpret_cast<const long*>(property.data.get());
  return {items, items + property.count};
}

std::optional<std::string> TextProperty(Display* display, Window window, const char* name,
                                        Atom type) {
  const Property property = ReadProperty(display, window, name, type);
  if (!property.data || property.format != 8) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(property.data.get()), property.count);
}

// A length of 0 transfers no value. The type alone answers, because the server reports None for a
// property that the window lacks.
bool HasProperty(Display* display, Window window, const char* name) {
  return ReadProperty(display, window, name, AnyPropertyType, 0).type != None;
}

std::optional<std::string> WindowTitle(Display* display, Window window) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  if (auto title = TextProperty(display, window, "_NET_WM_NAME", utf8)) {
    return title;
  }
  // WM_NAME is accepted with any type and its bytes are not converted, so a title in another
  // encoding than UTF-8 is compared byte for byte as it was stored.
  return TextProperty(display, window, "WM_NAME", AnyPropertyType);
}

// Appends each window ahead of its own descendants and leaves out the window passed in. One that
// is gone when its children are asked for adds nothing more, and the walk goes on with its
// siblings.
void CollectTree(Display* display, Window window, std::vector<Window>& out) {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
    return;
  }
  std::unique_ptr<Window, XFreeDeleter> owned(children);
  for (unsigned int i = 0; i < count; ++i) {
    out.push_back(children[i]);
    CollectTree(display, children[i], out);
  }
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

// Windows may vanish between a listing and a query; such errors are not faults of the test.
class ErrorsIgnored {
 public:
  explicit ErrorsIgnored(Display* display) : display_(display) {
    // Errors arrive later than the requests that cause them, and Xlib has one error handler for
    // the whole process. Syncing first lets the errors of earlier requests reach the old handler.
    XSync(display_, False);
    previous_ = XSetErrorHandler(IgnoreErrors);
  }
  ~ErrorsIgnored() {
    // The guarded requests must be answered before the old handler is back, or their late errors
    // would go to it. Guards can nest: an inner one saves and restores IgnoreErrors, so the outer
    // one stays in force.
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  ErrorsIgnored(const ErrorsIgnored&) = delete;
  ErrorsIgnored& operator=(const ErrorsIgnored&) = delete;

 private:
  Display* display_;
  XErrorHandler previous_ = nullptr;
};

// XGetPixel copes with the image's byte order and pixel size; the mask clears the top byte. The
// result is 0x00RRGGBB on a visual whose colour masks are 0xFF0000, 0xFF00 and 0xFF. In an image 4
// wide, pixel (1, 2) lands at index 2 * 4 + 1 = 9.
Screenshot ToScreenshot(XImage& image) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      pixels[static_cast<std::size_t>(y) * image.width + x] =
          static_cast<std::uint32_t>(XGetPixel(&image, x, y) & 0xFFFFFF);
    }
  }
  return {image.width, image.height, std::move(pixels)};
}

}  // namespace

// pixels must hold width * height values, since Pixel and SavePng index it by these dimensions
// alone.
Screenshot::Screenshot(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

Rgb Screenshot::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    throw std::out_of_range("pixel outside the screenshot");
  }
  const std::uint32_t value = pixels_[static_cast<std::size_t>(y) * width_ + x];
  // The casts keep the low byte of each shift: 0x00336699 gives 0x33, then 0x3366 cut to 0x66,
  // then 0x99.
  return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value)};
}

bool Screenshot::SavePng(const std::string& path) const {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> owned(surface,
                                                                           cairo_surface_destroy);
  // Cairo wants a flush before its memory is written directly, and cairo_surface_mark_dirty
  // afterwards, so that it does not go on using stale contents.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // Rows are copied one by one because cairo chooses the stride, which may be longer than width *
  // 4. The values need no conversion: RGB24 also keeps a pixel in a native 32-bit word with the
  // top byte unused.
  for (int y = 0; y < height_; ++y) {
    std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride,
                pixels_.data() + static_cast<std::size_t>(y) * width_,
                static_cast<std::size_t>(width_) * 4);
  }
  cairo_surface_mark_dirty(surface);
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void ScreenProbe::Closer::operator()(Display* display) const {
  XCloseDisplay(display);
}

ScreenProbe::ScreenProbe(const std::string& displayName)
    : display_(XOpenDisplay(displayName.c_str())) {
  if (!display_) {
    throw std::runtime_error("cannot open display " + displayName);
  }
}

ScreenProbe::~ScreenProbe() = default;

Screenshot ScreenProbe::Capture() const {
  Display* display = display_.get();
  const ScreenRect screen = ScreenSize();
  std::unique_ptr<XImage, ImageDeleter> image(XGetImage(
      display, DefaultRootWindow(display), 0, 0, screen.width, screen.height, AllPlanes, ZPixmap));
  if (!image) {
    throw std::runtime_error("cannot read the screen");
  }
  return ToScreenshot(*image);
}

Rgb ScreenProbe::PixelAt(int x, int y) const {
  const ScreenRect screen = ScreenSize();
  // The server answers XGetImage with an error for an area that reaches outside the root window,
  // so the bounds are checked before asking.
  if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) {
    throw std::out_of_range("pixel outside the screen");
  }
  Display* display = display_.get();
  std::unique_ptr<XImage, ImageDeleter> image(
      XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap));
  if (!image) {
    throw std::runtime_error("cannot read the screen");
  }
  const unsigned long value = XGetPixel(image.get(), 0, 0);
  return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value)};
}

Screenshot ScreenProbe::CaptureWindow(XWindowId window) const {
  Display* display = display_.get();
  std::unique_ptr<XImage, ImageDeleter> image;
  {
    // The area's x and y are positions on the screen, so the image is read from 0, 0 of the window
    // itself. The server refuses a window that is not viewable; under the guard this gives a null
    // image, and the throw below happens once the old handler is back.
    ErrorsIgnored guard(display);
    const ScreenRect area = Geometry(window);
    image.reset(XGetImage(display, window, 0, 0, area.width, area.height, AllPlanes, ZPixmap));
  }
  if (!image) {
    throw std::runtime_error("cannot read the window");
  }
  return ToScreenshot(*image);
}

ScreenRect ScreenProbe::ScreenSize() const {
  Display* display = display_.get();
  const int screen = DefaultScreen(display);
  return {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

ScreenRect ScreenProbe::WorkArea() const {
  Display* display = display_.get();
  const auto area = LongProperty(display, DefaultRootWindow(display), "_NET_WORKAREA", XA_CARDINAL);
  // The property holds four numbers for each desktop, and the first four belong to the first
  // desktop. Without a window manager that sets it, the whole screen counts as the work area.
  if (area.size() < 4) {
    return ScreenSize();
  }
  return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
          static_cast<int>(area[3])};
}

std::vector<XWindowId> ScreenProbe::WindowsWhere(const std::function<bool(XWindowId)>& keep) const {
  Display* display = display_.get();
  // One guard covers both the walk and the calls of keep: a window may vanish after it was
  // collected, and keep's queries on it then fail quietly.
  ErrorsIgnored guard(display);
  std::vector<Window> all;
  CollectTree(display, DefaultRootWindow(display), all);
  std::vector<XWindowId> found;
  std::copy_if(all.begin(), all.end(), std::back_inserter(found), keep);
  return found;
}

std::vector<XWindowId> ScreenProbe::FindWindows(const std::string& title) const {
  auto found =
      WindowsWhere([&](XWindowId window) { return WindowTitle(display_.get(), window) == title; });
  // The order of the tree is kept within both groups, so FindWindow gets the first mapped match,
  // or the first unmapped one when none is mapped.
  std::stable_partition(found.begin(), found.end(),
                        [this](XWindowId window) { return IsMapped(window); });
  return found;
}

std::optional<XWindowId> ScreenProbe::FindWindow(const std::string& title) const {
  const auto found = FindWindows(title);
  if (found.empty()) {
    return std::nullopt;
  }
  return found.front();
}

std::vector<XWindowId> ScreenProbe::FindClientWindows(const std::string& title) const {
  Display* display = display_.get();
  ErrorsIgnored guard(display);
  std::vector<XWindowId> found;
  // When no window manager has set the list, there is nothing to visit and the result is empty.
  for (long window :
       LongProperty(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW)) {
    if (WindowTitle(display, static_cast<Window>(window)) == title) {
      found.push_back(static_cast<XWindowId>(window));
    }
  }
  return found;
}

std::vector<XWindowId> ScreenProbe::MappedWindowsOfType(const std::string& typeName) const {
  return WindowsWhere([&](XWindowId window) {
    const auto types = AtomList(window, "_NET_WM_WINDOW_TYPE");
    return IsMapped(window) && std::find(types.begin(), types.end(), typeName) != types.end();
  });
}

std::vector<XWindowId> ScreenProbe::MappedWindowsWithProperty(const std::string& property) const {
  return WindowsWhere([&](XWindowId window) {
    return IsMapped(window) && HasProperty(display_.get(), window, property.c_str());
  });
}

std::size_t ScreenProbe::WindowCount() const {
  return WindowsWhere([](XWindowId) { return true; }).size();
}

ScreenRect ScreenProbe::Geometry(XWindowId window) const {
  Display* display = display_.get();
  ErrorsIgnored guard(display);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) {
    return {};
  }
  int x = 0;
  int y = 0;
  Window child = None;
  // The position in attributes is relative to the parent, which is often the window manager's
  // frame, so the window's origin is translated to the root: a borderless client at (4, 24) in a
  // borderless frame at (100, 50) gives (104, 74).
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

bool ScreenProbe::IsMapped(XWindowId window) const {
  ErrorsIgnored guard(display_.get());
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_.get(), window, &attributes)) {
    return false;
  }
  // IsViewable also requires every ancestor to be mapped, so a mapped window inside an unmapped
  // frame does not count.
  return attributes.map_state == IsViewable;
}

int ScreenProbe::IconWidth(XWindowId window) const {
  ErrorsIgnored guard(display_.get());
  const auto icon = LongProperty(display_.get(), window, "_NET_WM_ICON", XA_CARDINAL);
  // The data begins with the width, then the height, then the pixels, so it does no harm that
  // ReadProperty cuts a large icon short.
  return icon.empty() ? 0 : static_cast<int>(icon.front());
}

std::vector<std::string> ScreenProbe::AtomList(XWindowId window,
                                               const std::string& property) const {
  Display* display = display_.get();
  ErrorsIgnored guard(display);
  std::vector<std::string> names;
  for (long atom : LongProperty(display, window, property.c_str(), XA_ATOM)) {
    std::unique_ptr<char, XFreeDeleter> name(XGetAtomName(display, static_cast<Atom>(atom)));
    if (name) {
      names.emplace_back(name.get());
    }
  }
  return names;
}

bool ScreenProbe::HasState(XWindowId window, const std::string& stateName) const {
  const auto states = AtomList(window, "_NET_WM_STATE");
  return std::find(states.begin(), states.end(), stateName) != states.end();
}

std::optional<XWindowId> ScreenProbe::ActiveWindow() const {
  Display* display = display_.get();
  const auto active =
      LongProperty(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  // A window manager can leave the property in place with window 0 while no window is active.
  if (active.empty() || active.front() == 0) {
    return std::nullopt;
  }
  return static_cast<XWindowId>(active.front());
}

std::optional<XWindowId> ScreenProbe::TransientFor(XWindowId window) const {
  ErrorsIgnored guard(display_.get());
  Window owner = None;
  if (!XGetTransientForHint(display_.get(), window, &owner) || owner == None) {
    return std::nullopt;
  }
  return owner;
}

bool ScreenProbe::SelectionOwned(const std::string& selection) const {
  Display* display = display_.get();
  return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}

bool ScreenProbe::WindowManagerRunning() const {
  Display* display = display_.get();
  ErrorsIgnored guard(display);
  const auto check =
      LongProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.empty()) {
    return false;
  }
  // The property can outlive the window manager that set it, so the window it names must still
  // exist.
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, static_cast<Window>(check.front()), &attributes) != 0;
}

bool ScreenProbe::WindowManagerFramesNewWindow(std::chrono::milliseconds timeout) const {
  Display* display = display_.get();
  ErrorsIgnored guard(display);
  const Window probe =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
  XMapWindow(display, probe);
  XSync(display, False);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool framed = false;
  // Window managers set the frame extents on windows they manage, so their appearance is the sign.
  // They are polled about every 10 ms, and a timeout of zero returns false without a look.
  while (!framed && std::chrono::steady_clock::now() < deadline) {
    framed = !LongProperty(display, probe, "_NET_FRAME_EXTENTS", XA_CARDINAL).empty();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The probe window is removed on either outcome, and the sync makes sure that the server has
  // done so before the caller counts or lists windows.
  XDestroyWindow(display, probe);
  XSync(display, False);
  return framed;
}

}  // namespace wgqb::testsupport
