#pragma once

#include <cairo.h>
#include <glib-object.h>

#include <memory>

// Owning handles for the GLib objects and cairo regions of the GTK backend
// (surfaces and contexts: platform/Surface.h).

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes a new reference, so the object outlives a floating or borrowed owner.
template <class T>
GObjectPtr<T> RefObject(T* object) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref_sink(object)));
}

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
