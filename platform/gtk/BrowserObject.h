#pragma once

#include <glib-object.h>
#include <glib.h>

#include <memory>
#include <string>

// Owning handles for the GLib objects and strings of the web engine code.

struct BrowserObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

template <class T>
using BrowserObjectRef = std::unique_ptr<T, BrowserObjectUnref>;

// Takes over a reference the caller already owns.
template <class T>
BrowserObjectRef<T> AdoptObject(T* object) {
  return BrowserObjectRef<T>(object);
}

// Adds a reference (sinking a floating one) and owns it.
template <class T>
BrowserObjectRef<T> RetainObject(T* object) {
  return BrowserObjectRef<T>(static_cast<T*>(g_object_ref_sink(object)));
}

struct BrowserStringFree {
  void operator()(gchar* text) const { g_free(text); }
};

using BrowserString = std::unique_ptr<gchar, BrowserStringFree>;

inline std::string TextOrEmpty(const gchar* text) {
  return text ? std::string(text) : std::string();
}

// Hands an owned object through a C callback's user data, and takes it back.
template <class T>
gpointer PassToCallback(std::unique_ptr<T> object) {
  return object.release();
}

template <class T>
std::unique_ptr<T> TakeFromCallback(gpointer data) {
  return std::unique_ptr<T>(static_cast<T*>(data));
}
