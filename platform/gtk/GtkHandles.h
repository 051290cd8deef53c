#pragma once

#include <cairo.h>
#include <glib-object.h>

#include <memory>

#include "platform/glib/GLibHandles.h"

// Owning handles for the cairo regions and main-loop sources of the GTK
// backend (GLib objects: platform/glib/GLibHandles.h; surfaces and contexts:
// platform/cairo/Surface.h).

// The object-data key under which a native child widget (a web view) keeps
// the handle that its key messages are addressed to (a THandle stored as a
// pointer).
inline constexpr char kNativeChildHandleKey[] = "wgqb-handle";

struct CairoRegionDestroy {
  void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using CairoRegionPtr = std::unique_ptr<cairo_region_t, CairoRegionDestroy>;

// A GLib main-loop source removed when the handle goes.
class GSourceHandle {
 public:
  GSourceHandle() = default;
  explicit GSourceHandle(guint id) : id_(id) {}
  ~GSourceHandle() { Remove(); }
  GSourceHandle(GSourceHandle&& other) noexcept : id_(other.Release()) {}
  GSourceHandle& operator=(GSourceHandle&& other) noexcept {
    if (this != &other) {
      Remove();
      id_ = other.Release();
    }
    return *this;
  }
  bool Active() const { return id_ != 0; }
  // The source ended by itself (its callback returned FALSE).
  guint Release() {
    const guint id = id_;
    id_ = 0;
    return id;
  }
  void Remove() {
    if (id_ != 0) {
      g_source_remove(Release());
    }
  }

 private:
  guint id_ = 0;
};
