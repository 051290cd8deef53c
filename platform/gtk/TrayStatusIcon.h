/*
 * Shows a tray icon through GTK's own status icon and hands left and right presses to the callback
 * given at construction. Copying is deleted because the signal handler keeps the object's raw
 * address.
 */
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "platform/TrayIcon.h"
#include "platform/glib/GLibHandles.h"

// An icon in an X11 system tray (XEmbed), through GtkStatusIcon.
class TGtkStatusIconPeer : public ITrayIconPeer {
 public:
  TGtkStatusIconPeer(const TNotifyIconData& data, std::function<void(TMouseButton)> onPress);
  ~TGtkStatusIconPeer() override;
  TGtkStatusIconPeer(const TGtkStatusIconPeer&) = delete;
  TGtkStatusIconPeer& operator=(const TGtkStatusIconPeer&) = delete;

  void SetTip(const std::string& tip) override;
  void SetIcon(const TPixels* icon) override;

  GtkStatusIcon* NativeIcon() const;

 private:
  GObjectPtr<GObject> icon_;
  std::function<void(TMouseButton)> onPress_;
};
