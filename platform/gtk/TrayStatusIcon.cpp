// GtkStatusIcon is deprecated in GTK 3 but is the one XEmbed tray icon it has.
#define GDK_DISABLE_DEPRECATION_WARNINGS

#include "platform/gtk/TrayStatusIcon.h"

#include "platform/gtk/TrayIconImage.h"

TGtkStatusIconPeer::TGtkStatusIconPeer(const TNotifyIconData& data,
                                       std::function<void(TMouseButton)> onPress)
    : onPress_(std::move(onPress)) {
  // This reference is dropped when the constructor ends; the status icon holds its own.
  auto pixbuf = AdoptObject(TrayIconPixbuf(data.Icon));
  icon_ = AdoptObject(G_OBJECT(gtk_status_icon_new_from_pixbuf(pixbuf.get())));
  gtk_status_icon_set_tooltip_text(GTK_STATUS_ICON(icon_.get()), data.Tip.c_str());
  g_signal_connect(
      icon_.get(), "button-press-event",
      G_CALLBACK(+[](GtkStatusIcon*, GdkEventButton* event, gpointer self) -> gboolean {
        auto* me = static_cast<TGtkStatusIconPeer*>(self);
        // GDK reports a double click as an extra event after its two ordinary presses. Letting
        // only plain presses through keeps that extra event from counting as another press.
        if (event->type != GDK_BUTTON_PRESS) {
          return FALSE;
        }
        if (event->button == GDK_BUTTON_PRIMARY) {
          me->onPress_(TMouseButton::Left);
        } else if (event->button == GDK_BUTTON_SECONDARY) {
          me->onPress_(TMouseButton::Right);
        }
        // Ends the handling of the event, for the buttons that are not reported as well.
        return TRUE;
      }),
      this);
  gtk_status_icon_set_visible(GTK_STATUS_ICON(icon_.get()), TRUE);
}

TGtkStatusIconPeer::~TGtkStatusIconPeer() {
  // The handler holds a raw pointer to this object, so it is cut off before the members go, in
  // case something else still keeps the icon alive.
  g_signal_handlers_disconnect_by_data(icon_.get(), this);
  gtk_status_icon_set_visible(GTK_STATUS_ICON(icon_.get()), FALSE);
}

void TGtkStatusIconPeer::SetTip(const std::string& tip) {
  gtk_status_icon_set_tooltip_text(GTK_STATUS_ICON(icon_.get()), tip.c_str());
}

void TGtkStatusIconPeer::SetIcon(const TPixels* icon) {
  auto pixbuf = AdoptObject(TrayIconPixbuf(icon));
  gtk_status_icon_set_from_pixbuf(GTK_STATUS_ICON(icon_.get()), pixbuf.get());
}

GtkStatusIcon* TGtkStatusIconPeer::NativeIcon() const {
  return GTK_STATUS_ICON(icon_.get());
}
