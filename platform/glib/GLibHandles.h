#pragma once

#include <glib-object.h>

#include <memory>

// Owning handles for GLib memory and objects (GTK, pango and GIO objects
// included), for every layer that uses GLib.

struct GFreeDeleter {
  void operator()(gpointer memory) const { g_free(memory); }
};
// A string that GLib allocated and the caller frees.
using GText = std::unique_ptr<char, GFreeDeleter>;

struct GStrvDeleter {
  void operator()(char** strings) const { g_strfreev(strings); }
};
using GTextList = std::unique_ptr<char*, GStrvDeleter>;

struct GKeyFileDeleter {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using GKeyFilePtr = std::unique_ptr<GKeyFile, GKeyFileDeleter>;

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes over a reference the caller already owns.
template <class T>
GObjectPtr<T> AdoptObject(T* object) {
  return GObjectPtr<T>(object);
}

// Takes a new reference (sinking a floating one), so the object outlives a
// floating or borrowed owner.
template <class T>
GObjectPtr<T> RefObject(T* object) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref_sink(object)));
}

// The error a GLib call may report through its GError** argument.
class GErrorSlot {
 public:
  GErrorSlot() = default;
  ~GErrorSlot() {
    if (error_ != nullptr) {
      g_error_free(error_);
    }
  }
  GErrorSlot(const GErrorSlot&) = delete;
  GErrorSlot& operator=(const GErrorSlot&) = delete;

  GError** Out() { return &error_; }
  const char* Message() const { return error_ != nullptr ? error_->message : "no reason given"; }

 private:
  GError* error_ = nullptr;
};
