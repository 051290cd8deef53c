#include <memory>
#include <utility>

#include "platform/Canvas.h"
#include "platform/cairo/CairoCanvas.h"
#include "platform/gtk/GtkDeviceScale.h"
#include "platform/gtk/GtkShape.h"
#include "platform/gtk/GtkWindowPeer.h"
#include "platform/gtk/GtkX11.h"

// The form paints into a backing image of its client area; the screen gets
// copies of it. Colour-keyed windows take their shape from that image, so it
// always holds the whole client area as last painted. The image has the
// window's device pixels and is painted in logical ones, so text and shapes
// come out at the display's resolution.

void TGtkWindowPeer::Invalidate(const TRect& clientRect) {
  const cairo_rectangle_int_t rect{clientRect.Left, clientRect.Top, clientRect.Width(),
                                   clientRect.Height()};
  if (rect.width <= 0 || rect.height <= 0) {
    return;
  }
  cairo_region_union_rectangle(invalid_.get(), &rect);
  gtk_widget_queue_draw_area(layout_, rect.x, rect.y, rect.width, rect.height);
}

void TGtkWindowPeer::Update() {
  PaintInvalid();
}

void TGtkWindowPeer::EnsureBacking() {
  const TSize size = clientSize_;
  const int scale = Scale();
  if (size.Width <= 0 || size.Height <= 0) {
    return;
  }
  if (backing_ && cairo_image_surface_get_width(backing_.get()) == size.Width * scale &&
      cairo_image_surface_get_height(backing_.get()) == size.Height * scale) {
    return;
  }
  backing_ = DeviceImage(CAIRO_FORMAT_RGB24, size, scale);
  const cairo_rectangle_int_t all{0, 0, size.Width, size.Height};
  invalid_.reset(cairo_region_create_rectangle(&all));
}

void TGtkWindowPeer::PaintInvalid() {
  EnsureBacking();
  if (!backing_ || cairo_region_is_empty(invalid_.get())) {
    return;
  }
  CairoRegionPtr dirtyRegion(std::exchange(invalid_, CairoRegionPtr(cairo_region_create())));
  TCairoPtr cr(cairo_create(backing_.get()));
  gdk_cairo_region(cr.get(), dirtyRegion.get());
  cairo_clip(cr.get());
  cairo_rectangle_int_t extents{};
  cairo_region_get_extents(dirtyRegion.get(), &extents);
  TCairoCanvas peer(cr.get());
  TCanvas canvas(&peer);
  client_.PeerPaint(canvas, TRect::FromSize(extents.x, extents.y, extents.width, extents.height));
  if (colorKeyed_) {
    ApplyShape();
  }
}

gboolean TGtkWindowPeer::OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self) {
  auto* peer = static_cast<TGtkWindowPeer*>(self);
  if (!gtk_cairo_should_draw_window(cr, gtk_layout_get_bin_window(GTK_LAYOUT(widget)))) {
    return FALSE;
  }
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  if (peer->layered_) {
    const bool sharp = peer->layered2x_ && peer->Scale() >= 2;
    cairo_set_source_surface(cr, sharp ? peer->layered2x_.get() : peer->layered_.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, peer->constantAlpha_ / 255.0);
  } else {
    peer->PaintInvalid();
    if (peer->backing_) {
      cairo_set_source_surface(cr, peer->backing_.get(), 0, 0);
      cairo_paint(cr);
    }
  }
  cairo_restore(cr);
  peer->drawnSinceShown_ = true;
  if (!peer->presentedWaiters_.empty()) {
    peer->ReportPresentedSoon();
  }
  return FALSE;  // the layout draws the native children on top
}

void TGtkWindowPeer::WhenPresented(std::function<void()> presented) {
  presentedWaiters_.push_back(std::move(presented));
  if (Presented()) {
    ReportPresentedSoon();
  }
}

// Shown and drawn, or as far as it goes: a hidden or minimised window is not
// drawn until it comes back.
bool TGtkWindowPeer::Presented() const {
  return drawnSinceShown_ || !IsVisible() || state_ == TWindowState::Minimized;
}

void TGtkWindowPeer::ReportPresentedSoon() {
  // An idle source runs after the frame being painted now has been drawn.
  if (!presentedSource_.Active()) {
    presentedSource_ = GSourceHandle(g_idle_add(&TGtkWindowPeer::OnReportPresented, this));
  }
}

gboolean TGtkWindowPeer::OnReportPresented(gpointer self) {
  auto* peer = static_cast<TGtkWindowPeer*>(self);
  peer->presentedSource_.Release();
  // The frame goes to the X server before anything slow runs.
  gdk_display_flush(gtk_widget_get_display(peer->window_.get()));
  // A waiter may free the window, and the waiters after it with it.
  auto waiters = std::exchange(peer->presentedWaiters_, {});
  const std::weak_ptr<bool> alive = peer->alive_;
  for (auto& waiter : waiters) {
    if (alive.expired()) {
      break;
    }
    waiter();
  }
  return G_SOURCE_REMOVE;
}

int TGtkWindowPeer::Scale() const {
  return gtk_widget_get_scale_factor(window_.get());
}

// What of the window stays on the screen and takes the pointer, in device
// pixels: for a colour-keyed window every pixel not in the key plus the
// native children; for a per-pixel-alpha window every pixel with some opacity.
CairoRegionPtr TGtkWindowPeer::VisibleRegion() {
  if (layered_) {
    if (constantAlpha_ == 0) {
      return CairoRegionPtr(cairo_region_create());
    }
    return DeviceRegion(RegionWithAlpha(layered_.get()).get(), Scale());
  }
  if (!colorKeyed_) {
    return nullptr;
  }
  EnsureBacking();
  if (!backing_) {
    return nullptr;
  }
  CairoRegionPtr children(cairo_region_create());
  for (const auto& [child, place] : children_) {
    const cairo_rectangle_int_t rect{place.Bounds.Left, place.Bounds.Top, place.Bounds.Width(),
                                     place.Bounds.Height()};
    if (place.Visible) {
      cairo_region_union_rectangle(children.get(), &rect);
    }
  }
  CairoRegionPtr region = RegionWithoutColor(backing_.get(), colorKey_);
  cairo_region_union(region.get(), DeviceRegion(children.get(), Scale()).get());
  return region;
}

void TGtkWindowPeer::ApplyShape() {
  GdkWindow* window = gtk_widget_get_window(window_.get());
  if (window == nullptr) {
    return;
  }
  CairoRegionPtr region = VisibleRegion();
  const bool same =
      (!region && !shape_) || (region && shape_ && cairo_region_equal(region.get(), shape_.get()));
  if (same) {
    return;
  }
  // The bounding shape cuts both what shows and what takes the pointer; the
  // window manager gives its frame the same shape.
  X11SetBoundingShape(window, region.get());
  shape_ = std::move(region);
}

// A window moved to a display of another scale paints and shapes itself anew
// in that display's device pixels.
void TGtkWindowPeer::OnScaleChanged(GObject*, GParamSpec*, gpointer self) {
  auto* peer = static_cast<TGtkWindowPeer*>(self);
  peer->PaintInvalid();
  peer->ApplyShape();
  gtk_widget_queue_draw(peer->layout_);
}
