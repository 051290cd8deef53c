#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>

#include "platform/Pixels.h"
#include "platform/TrayIcon.h"
#include "platform/glib/GLibHandles.h"

// Whether a StatusNotifierWatcher (the notification area of most current
// desktops) is on the session bus. Without a session bus address it is not:
// nothing is started to find one.
bool StatusNotifierWatcherPresent();

// An icon as a StatusNotifierItem on the session bus, registered with the
// watcher: its Activate is the left press, its ContextMenu the right press.
class TGtkStatusNotifierItemPeer : public ITrayIconPeer {
 public:
  TGtkStatusNotifierItemPeer(const TNotifyIconData& data,
                             std::function<void(TMouseButton)> onPress);
  ~TGtkStatusNotifierItemPeer() override;
  TGtkStatusNotifierItemPeer(const TGtkStatusNotifierItemPeer&) = delete;
  TGtkStatusNotifierItemPeer& operator=(const TGtkStatusNotifierItemPeer&) = delete;

  void SetTip(const std::string& tip) override;
  void SetIcon(const TPixels* icon) override;

  // The item's well-known name on the bus.
  const std::string& BusName() const { return busName_; }

 private:
  static void MethodCalled(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                           const gchar* method, GVariant*, GDBusMethodInvocation* invocation,
                           gpointer self);
  static GVariant* PropertyRead(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                const gchar* property, GError**, gpointer self);
  void Register();
  void EmitSignal(const char* name);

  std::function<void(TMouseButton)> onPress_;
  std::string tip_;
  TPixels icon_;  // empty for the default icon
  std::string busName_;
  GObjectPtr<GDBusConnection> connection_;
  guint objectId_ = 0;
  guint nameId_ = 0;
};
