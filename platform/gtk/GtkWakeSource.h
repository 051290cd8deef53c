#pragma once

#include <glib.h>

#include <atomic>
#include <functional>

// Wakes the GUI loop from any thread and runs a handler there. The source is
// attached for the object's whole life and any thread only sets a flag and
// wakes the loop, so no source id changes hands between threads.
class TGtkWakeSource {
 public:
  explicit TGtkWakeSource(std::function<void()> onWake);
  ~TGtkWakeSource();
  TGtkWakeSource(const TGtkWakeSource&) = delete;
  TGtkWakeSource& operator=(const TGtkWakeSource&) = delete;

  // Any thread: the handler runs once on the GUI loop, however many wakes
  // came before it ran.
  void Wake();

 private:
  static gboolean Prepare(GSource* source, gint* timeout);
  static gboolean Check(GSource* source);
  static gboolean Dispatch(GSource* source, GSourceFunc, gpointer);

  std::function<void()> onWake_;
  std::atomic<bool> pending_ = false;
  GSource* source_;
};
