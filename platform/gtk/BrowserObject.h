#pragma once

#include <glib-object.h>
#include <glib.h>

#include <memory>
#include <string>

#include "platform/glib/GLibHandles.h"

// Helpers for the GLib strings and callbacks of the web engine code.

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
