/*
 * Stretches GTK's cursor blink period to G_MAXINT milliseconds, about 24 days.
 */
#include "platform/gtk/CaretBlink.h"

#include <gtk/gtk.h>

void KeepCaretSteady() {
  g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", TRUE, "gtk-cursor-blink-time",
               G_MAXINT, nullptr);
}
