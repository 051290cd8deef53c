/*
 * Implements a main-loop source driven by an atomic flag: Wake() sets it, Prepare() and Check()
 * report it, and Dispatch() clears it and runs the handler.
 */
#include "platform/gtk/GtkWakeSource.h"

namespace {

struct WakeGSource {
  // Must stay the first member, since GLib's GSource pointer is cast to this struct.
  GSource Base;
  TGtkWakeSource* Owner;
};

TGtkWakeSource* OwnerOf(GSource* source) {
  return reinterpret_cast<WakeGSource*>(source)->Owner;
}

}  // namespace

TGtkWakeSource::TGtkWakeSource(std::function<void()> onWake) : onWake_(std::move(onWake)) {
  static GSourceFuncs funcs = {Prepare, Check, Dispatch, nullptr, nullptr, nullptr};
  source_ = g_source_new(&funcs, sizeof(WakeGSource));
  reinterpret_cast<WakeGSource*>(source_)->Owner = this;
  g_source_set_priority(source_, G_PRIORITY_DEFAULT);
  // The handler may run a modal loop (a message box); wakes must still be
  // served inside it.
  g_source_set_can_recurse(source_, TRUE);
  g_source_attach(source_, nullptr);
}

TGtkWakeSource::~TGtkWakeSource() {
  g_source_destroy(source_);
  g_source_unref(source_);
}

void TGtkWakeSource::Wake() {
  // Only the wake that turns the flag on has to interrupt the loop.
  if (!pending_.exchange(true)) {
    g_main_context_wakeup(nullptr);
  }
}

gboolean TGtkWakeSource::Prepare(GSource* source, gint* timeout) {
  *timeout = -1;
  return OwnerOf(source)->pending_.load();
}

gboolean TGtkWakeSource::Check(GSource* source) {
  return OwnerOf(source)->pending_.load();
}

gboolean TGtkWakeSource::Dispatch(GSource* source, GSourceFunc, gpointer) {
  TGtkWakeSource* owner = OwnerOf(source);
  // Cleared before the handler runs, so a wake arriving meanwhile causes another dispatch instead
  // of being lost.
  owner->pending_ = false;
  owner->onWake_();
  return G_SOURCE_CONTINUE;
}
