/*
 * Ties GLib values to their release functions through unique_ptr, so that early returns free them
 * too.
 */
#pragma once

#include <glib-object.h>

#include <memory>

// Owning handles for the GLib values of the POSIX services.

struct GFreeDeleter {
  void operator()(gpointer memory) const { g_free(memory); }
};
using GText = std::unique_ptr<char, GFreeDeleter>;

struct GStrvDeleter {
  // Frees the strings as well as the array, so no element may be owned elsewhere.
  void operator()(char** strings) const { g_strfreev(strings); }
};
using GTextList = std::unique_ptr<char*, GStrvDeleter>;

struct GKeyFileDeleter {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using GKeyFilePtr = std::unique_ptr<GKeyFile, GKeyFileDeleter>;

struct GObjectDeleter {
  // Drops one reference; the object lives on while others hold it.
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectHandle = std::unique_ptr<T, GObjectDeleter>;
