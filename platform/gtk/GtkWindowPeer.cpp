/*
 * Drives one GTK toplevel for a form: it carries out the form's requests for place, state, owner,
 * look and native children, and reports back through client_ what the window manager made of them.
 * Requests to move or resize store the expected geometry at once, and ReadGeometry later replaces
 * it with the real one when a configure event arrives. State works differently: state_ changes in
 * OnWindowState, after the window manager has acted. Changes to pictures, colour key or children
 * end in ApplyShape, which needs a realized window, so the realize handler runs it again for a new
 * X window.
 */
#include "platform/gtk/GtkWindowPeer.h"

#include <algorithm>
#include <chrono>

#include "platform/Debug.h"
#include "platform/Messages.h"
#include "platform/gtk/GtkX11.h"

namespace {

// A window manager takes a window in or lets it go within milliseconds; one
// that does not is not waited for longer than this.
constexpr std::chrono::milliseconds kWindowManagerLimit{500};

}  // namespace

TGtkWindowPeer::TGtkWindowPeer(IWindowPeerClient& client)
    : client_(client),
      window_(RefObject(gtk_window_new(GTK_WINDOW_TOPLEVEL))),
      invalid_(cairo_region_create()) {
  // GTK paints no theme background on an app-paintable widget, so what OnDraw puts there is not
  // mixed with one.
  gtk_widget_set_app_paintable(window_.get(), TRUE);
  // A layout, unlike a fixed container, asks no size for its children: a web
  // view placed partly outside the window does not grow the window.
  layout_ = gtk_layout_new(nullptr, nullptr);
  gtk_widget_set_app_paintable(layout_, TRUE);
  gtk_widget_add_events(layout_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                     GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK);
  gtk_container_add(GTK_CONTAINER(window_.get()), layout_);
  gtk_widget_show(layout_);
  ConnectSignals();
}

// The handlers go first, because removing children and destroying the window emit signals that
// would otherwise reach a client and a peer already being torn down.
TGtkWindowPeer::~TGtkWindowPeer() {
  g_signal_handlers_disconnect_by_data(layout_, this);
  g_signal_handlers_disconnect_by_data(window_.get(), this);
  // Native children belong to their own peers: they leave before the window goes.
  for (auto& [child, place] : children_) {
    // PlaceNativeChild of another window may have taken the widget over without touching this map,
    // so an entry here does not prove that the widget is still in this layout.
    if (gtk_widget_get_parent(place.Widget) == layout_) {
      gtk_container_remove(GTK_CONTAINER(layout_), place.Widget);
    }
  }
  gtk_widget_destroy(window_.get());
}

void TGtkWindowPeer::ConnectSignals() {
  GtkWidget* window = window_.get();
  g_signal_connect(layout_, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(layout_, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(layout_, "button-release-event", G_CALLBACK(OnButtonRelease), this);
  g_signal_connect(layout_, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(layout_, "leave-notify-event", G_CALLBACK(OnLeave), this);
  g_signal_connect(window, "key-press-event", G_CALLBACK(OnKey), this);
  g_signal_connect(window, "key-release-event", G_CALLBACK(OnKey), this);
  g_signal_connect(window, "configure-event", G_CALLBACK(OnConfigure), this);
  g_signal_connect(window, "window-state-event", G_CALLBACK(OnWindowState), this);
  g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(window, "notify::is-active", G_CALLBACK(OnActiveChanged), this);
  g_signal_connect(window, "notify::scale-factor", G_CALLBACK(OnScaleChanged), this);
  g_signal_connect_swapped(window, "realize", G_CALLBACK(+[](TGtkWindowPeer* self) {
                             // ApplyShape skips a region equal to shape_. Without the reset, a
                             // window realized again with the same shape would stay unshaped.
                             self->shape_.reset();  // a new X window has no shape yet
                             self->ApplyShape();
                           }),
                           this);
}

// Takes outer bounds, while GTK resizes the client area, so the known frame is taken off: 800 by
// 600 with a frame of 10 by 40 asks for 790 by 560. GTK wants sizes above zero, hence the minimum
// of 1. Because clientSize_ and bounds_ are set here, ReadGeometry calls PeerResized or PeerMoved
// later only if the result differs from what was asked.
void TGtkWindowPeer::SetBounds(const TRect& bounds) {
  const int width = std::max(1, bounds.Width() - frame_.Width);
  const int height = std::max(1, bounds.Height() - frame_.Height);
  gtk_window_move(Window(), bounds.Left, bounds.Top);
  gtk_window_resize(Window(), width, height);
  // The client area moves by as much as the outer corner does. This needs the old bounds_, so it
  // comes before the new ones are stored.
  clientOrigin_ = {clientOrigin_.X + bounds.Left - bounds_.Left,
                   clientOrigin_.Y + bounds.Top - bounds_.Top};
  bounds_ = bounds;
  clientSize_ = {width, height};
}

TRect TGtkWindowPeer::Bounds() const {
  return bounds_;
}

TPoint TGtkWindowPeer::ClientOrigin() const {
  return clientOrigin_;
}

TSize TGtkWindowPeer::ClientSize() const {
  return clientSize_;
}

void TGtkWindowPeer::SetCaption(const std::string& caption) {
  gtk_window_set_title(Window(), caption.c_str());
}

void TGtkWindowPeer::SetIcon(const TPixels* icon) {
  if (icon == nullptr) {
    gtk_window_set_icon(Window(), nullptr);
    return;
  }
  GObjectPtr<GdkPixbuf> pixbuf = IconPixbuf(*icon);
  gtk_window_set_icon(Window(), pixbuf.get());
  // Message boxes and menus show the application's icon too.
  GList* defaults = gtk_window_get_default_icon_list();
  // The first icon set becomes the default; later windows with icons of their own leave it alone.
  if (defaults == nullptr) {
    gtk_window_set_default_icon(pixbuf.get());
  }
  g_list_free(defaults);
}

void TGtkWindowPeer::Show(int showCmd) {
  GtkWindow* window = Window();
  // Coming back from hidden calls for a new draw before WhenPresented may report; a repeated Show
  // of a visible window keeps what was already drawn.
  if (!IsVisible()) {
    drawnSinceShown_ = false;
  }
  switch (showCmd) {
    case ShowCmd::Hide:
      AwaitWindowManager();
      gtk_widget_hide(window_.get());
      // A hidden window gets no draw that would answer the waiters, so they are answered now.
      // Presented() counts hidden as done.
      if (!presentedWaiters_.empty()) {
        ReportPresentedSoon();
      }
      return;
    case ShowCmd::ShowMinimized:
    case ShowCmd::Minimize:
      // Asked for before the window is shown, so that it appears minimized instead of opening
      // first.
      gtk_window_iconify(window);
      ShowWithoutActivating();
      return;
    case ShowCmd::ShowMaximized:
      gtk_window_deiconify(window);
      gtk_window_maximize(window);
      Present();
      return;
    case ShowCmd::ShowNoActivate:
      gtk_window_deiconify(window);
      ShowWithoutActivating();
      return;
    case ShowCmd::ShowNA:
      ShowWithoutActivating();
      return;
    case ShowCmd::ShowNormal:
    case ShowCmd::Restore:
      gtk_window_deiconify(window);
      gtk_window_unmaximize(window);
      Present();
      return;
    default:
      Present();
      return;
  }
}

void TGtkWindowPeer::Present() {
  AwaitWindowManager();
  gtk_window_set_focus_on_map(Window(), TRUE);
  gtk_widget_show(window_.get());
  // The show comes first because it realizes the window, whose GdkWindow the time query takes.
  // Window managers may refuse the focus to a request with an old timestamp, so the server's
  // present time is sent.
  gtk_window_present_with_time(Window(), X11ServerTime(gtk_widget_get_window(window_.get())));
}

void TGtkWindowPeer::ShowWithoutActivating() {
  AwaitWindowManager();
  gtk_window_set_focus_on_map(Window(), FALSE);
  gtk_widget_show(window_.get());
}

// A window shown or hidden a moment ago changes again only once the window
// manager has done with the last change.
void TGtkWindowPeer::AwaitWindowManager() {
  // Called before the next change, so IsVisible() still describes the last one: a visible window
  // waits to be taken in, a hidden one to be let go. The GUI thread blocks meanwhile, up to the
  // limit.
  X11AwaitWindowManager(gtk_widget_get_window(window_.get()), IsVisible(), kWindowManagerLimit);
}

bool TGtkWindowPeer::IsVisible() const {
  return gtk_widget_get_visible(window_.get());
}

void TGtkWindowPeer::SetWindowState(TWindowState state) {
  GtkWindow* window = Window();
  switch (state) {
    case TWindowState::Minimized:
      gtk_window_iconify(window);
      return;
    case TWindowState::Maximized:
      // Maximizing does not bring back a minimized window, so it is deiconified first.
      gtk_window_deiconify(window);
      gtk_window_maximize(window);
      return;
    case TWindowState::Normal:
      gtk_window_deiconify(window);
      gtk_window_unmaximize(window);
      return;
  }
}

void TGtkWindowPeer::SetStayOnTop(bool stayOnTop) {
  gtk_window_set_keep_above(Window(), stayOnTop);
}

void TGtkWindowPeer::BringToTop() {
  if (GdkWindow* window = gtk_widget_get_window(window_.get())) {
    gdk_window_raise(window);
  }
}

void TGtkWindowPeer::SetStyles(std::uint32_t, std::uint32_t exStyle) {
  exStyle_ = exStyle;
  UpdateTaskbarHint();
}

// A tool window never has a taskbar entry; an owned window has none unless
// it asks for one as an application window.
void TGtkWindowPeer::UpdateTaskbarHint() {
  // For example, an owned window with neither flag is skipped, with AppWindow it gets its entry,
  // and with ToolWindow added it is skipped again.
  const bool skip =
      (exStyle_ & ExStyle::ToolWindow) != 0 || (owned_ && (exStyle_ & ExStyle::AppWindow) == 0);
  gtk_window_set_skip_taskbar_hint(Window(), skip);
  gtk_window_set_skip_pager_hint(Window(), skip);
}

void TGtkWindowPeer::SetOwner(IWindowPeer* owner) {
  // Every window of this backend is one of ours.
  auto* ownerPeer = dynamic_cast<TGtkWindowPeer*>(owner);
  // The cast also yields null for a peer of another kind; the check tells that apart from a null
  // owner, which clears the link.
  VERIFY(owner == nullptr || ownerPeer != nullptr);
  gtk_window_set_transient_for(Window(), ownerPeer ? ownerPeer->Window() : nullptr);
  owned_ = ownerPeer != nullptr;
  UpdateTaskbarHint();
}

void TGtkWindowPeer::SetBorderless(bool borderless) {
  borderless_ = borderless;
  gtk_window_set_decorated(Window(), !borderless);
  if (borderless) {
    // SetBounds then treats outer and client size as equal without waiting for a configure event.
    // When decorations return, frame_ stays zero until ReadGeometry measures them.
    frame_ = {};
  }
}

// Falls back to the system visual when the screen offers none with alpha. A real change destroys
// the X window, so NativeId differs afterwards, and the realize handler shapes the new one.
void TGtkWindowPeer::UseVisual(bool withAlpha) {
  GdkScreen* screen = gtk_widget_get_screen(window_.get());
  GdkVisual* visual = withAlpha ? gdk_screen_get_rgba_visual(screen) : nullptr;
  if (visual == nullptr) {
    visual = gdk_screen_get_system_visual(screen);
  }
  if (gtk_widget_get_visual(window_.get()) == visual) {
    return;
  }
  // The visual of an X window is fixed when it is made: make it again.
  const bool wasVisible = IsVisible();
  if (gtk_widget_get_realized(window_.get())) {
    gtk_widget_hide(window_.get());
    gtk_widget_unrealize(window_.get());
  }
  gtk_widget_set_visual(window_.get(), visual);
  if (wasVisible) {
    ShowWithoutActivating();
  }
}

void TGtkWindowPeer::SetLayeredPicture(std::shared_ptr<const TPixels> picture,
                                       std::shared_ptr<const TPixels> picture2x,
                                       std::uint8_t constantAlpha) {
  // The surfaces lie over the pixels of the pictures, so the old surfaces are replaced before the
  // old pixels are let go, and the new pixels are held as long as their surfaces. Without a main
  // picture the 2x one is dropped too, and OnDraw goes back to the backing image.
  layered_ = picture ? SurfaceOver(*picture) : nullptr;
  layered2x_ = picture && picture2x ? SurfaceOver(*picture2x) : nullptr;
  layeredPixels_ = picture;
  layered2xPixels_ = picture ? std::move(picture2x) : nullptr;
  constantAlpha_ = constantAlpha;
  UseVisual(picture != nullptr);
  if (picture != nullptr) {
    const TSize size = picture->LogicalSize();
    SetBounds(TRect::FromSize(bounds_.Left, bounds_.Top, size.Width, size.Height));
  }
  ApplyShape();
  gtk_widget_queue_draw(layout_);
}

// Reshapes at once from the backing image as last painted. While a layered picture is set the key
// has no effect, since VisibleRegion looks at the picture first.
void TGtkWindowPeer::SetColorKey(bool enabled, TColor key) {
  colorKeyed_ = enabled;
  colorKey_ = key;
  ApplyShape();
}

void TGtkWindowPeer::SetForeground() {
  // Present would show a hidden window, which a request for the foreground must not do.
  if (IsVisible()) {
    Present();
  }
}

void TGtkWindowPeer::SetActive() {
  SetForeground();
}

void TGtkWindowPeer::PlaceNativeChild(INativeChildPeer& child, const TRect& bounds, bool visible) {
  GtkWidget* widget = GTK_WIDGET(child.NativeWidget());
  GtkWidget* parent = gtk_widget_get_parent(widget);
  if (parent != layout_) {
    // The child's owner holds its own reference; the move keeps it alive.
    g_object_ref(widget);
    if (parent != nullptr) {
      gtk_container_remove(GTK_CONTAINER(parent), widget);
    }
    gtk_layout_put(GTK_LAYOUT(layout_), widget, bounds.Left, bounds.Top);
    g_object_unref(widget);
  } else {
    gtk_layout_move(GTK_LAYOUT(layout_), widget, bounds.Left, bounds.Top);
  }
  // At least 1, because GTK reads -1 as the widget's natural size.
  gtk_widget_set_size_request(widget, std::max(1, bounds.Width()), std::max(1, bounds.Height()));
  gtk_widget_set_visible(widget, visible);
  // Keeps the bounds as given, not the raised minimum. VisibleRegion adds visible children to a
  // colour-keyed shape, so the record must be current before ApplyShape runs.
  children_[&child] = {widget, bounds, visible};
  ApplyShape();
}

void TGtkWindowPeer::RemoveNativeChild(INativeChildPeer& child) {
  if (children_.erase(&child) == 0) {
    return;
  }
  GtkWidget* widget = GTK_WIDGET(child.NativeWidget());
  if (gtk_widget_get_parent(widget) == layout_) {
    gtk_container_remove(GTK_CONTAINER(layout_), widget);
  }
  ApplyShape();
}

std::uint64_t TGtkWindowPeer::NativeId() const {
  return X11WindowId(gtk_widget_get_window(window_.get()));
}

gboolean TGtkWindowPeer::OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer self) {
  static_cast<TGtkWindowPeer*>(self)->ReadGeometry();
  // FALSE lets GTK's own configure handling run as well; the toplevel needs it to lay out its
  // contents.
  return FALSE;
}

// Takes the window's place from the X server and reports what changed.
void TGtkWindowPeer::ReadGeometry() {
  GdkWindow* window = gtk_widget_get_window(window_.get());
  if (window == nullptr) {
    return;
  }
  int x = 0;
  int y = 0;
  gdk_window_get_origin(window, &x, &y);
  GdkRectangle frame{};
  gdk_window_get_frame_extents(window, &frame);
  const TSize size{gdk_window_get_width(window), gdk_window_get_height(window)};
  const TRect outer = TRect::FromSize(frame.x, frame.y, frame.width, frame.height);
  // Both comparisons come before the fields are overwritten, and the client is told after they are
  // stored, so that it reads the new geometry when it asks from within its callback.
  const bool moved = outer.TopLeft() != bounds_.TopLeft();
  const bool resized = size != clientSize_;
  clientOrigin_ = {x, y};
  clientSize_ = size;
  // A frame of 810 by 640 around a client area of 800 by 600 gives 10 by 40, which SetBounds takes
  // off the next outer size.
  frame_ = borderless_ ? TSize{} : TSize{frame.width - size.Width, frame.height - size.Height};
  bounds_ = outer;
  if (resized) {
    client_.PeerResized(size);
  }
  if (moved) {
    client_.PeerMoved(outer.TopLeft());
  }
}

gboolean TGtkWindowPeer::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* peer = static_cast<TGtkWindowPeer*>(self);
  const GdkWindowState flags = event->new_window_state;
  TWindowState state = TWindowState::Normal;
  // A maximized window that is minimized can carry both flags, so the minimized one is tested
  // first.
  if (flags & GDK_WINDOW_STATE_ICONIFIED) {
    state = TWindowState::Minimized;
  } else if (flags & GDK_WINDOW_STATE_MAXIMIZED) {
    state = TWindowState::Maximized;
  }
  // The event also comes for other flags, such as focus, which leave this state as it was. state_
  // is stored before Presented() reads it, so that minimizing releases waiters whose draw will not
  // come.
  if (state != peer->state_) {
    peer->state_ = state;
    if (peer->Presented() && !peer->presentedWaiters_.empty()) {
      peer->ReportPresentedSoon();
    }
    peer->client_.PeerStateChanged(state);
  }
  return FALSE;
}

gboolean TGtkWindowPeer::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<TGtkWindowPeer*>(self)->client_.PeerCloseRequested();
  return TRUE;  // the form decides; GTK never destroys the window itself
}

void TGtkWindowPeer::OnActiveChanged(GObject* object, GParamSpec*, gpointer self) {
  static_cast<TGtkWindowPeer*>(self)->client_.PeerActivated(
      gtk_window_is_active(GTK_WINDOW(object)));
}

// The pixels are copied into the pixbuf, so neither the surface nor the icon has to outlive this
// call.
GObjectPtr<GdkPixbuf> IconPixbuf(const TPixels& icon) {
  const TSurfacePtr surface = SurfaceOver(icon);
  return GObjectPtr<GdkPixbuf>(
      gdk_pixbuf_get_from_surface(surface.get(), 0, 0, icon.Width(), icon.Height()));
}
