/*
 * Routes requests to add or delete an icon to the backend's table, which keeps one peer per window
 * and id. A press on an icon comes back as a message posted to the owning window.
 */
#include "platform/TrayIcon.h"

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Messages.h"

namespace {

ITrayIconFactory* TrayFactory() {
  if (!Application().HasBackend()) {
    return nullptr;
  }
  // The cast gives nullptr when the backend's factory does not implement tray icons, which callers
  // take as having no notification area.
  return dynamic_cast<ITrayIconFactory*>(&Application().Backend().NativeChildFactory());
}

}  // namespace

bool ShellNotifyIcon(unsigned message, const TNotifyIconData& data) {
  ITrayIconFactory* factory = TrayFactory();
  if (factory == nullptr) {
    dbgln_if(DebugArea::Tray, "no tray icons: the backend has none");
    return false;
  }
  if (message == NotifyIcon::Add) {
    factory->TrayIcons().Add(data);
    return true;
  }
  if (message == NotifyIcon::Delete) {
    return factory->TrayIcons().Delete(data);
  }
  return false;
}

void TTrayIconTable::Add(const TNotifyIconData& data) {
  if (ITrayIconPeer* icon = Find(data.Wnd, data.ID)) {
    icon->SetTip(data.Tip);
    icon->SetIcon(data.Icon);
    return;
  }
  // Copied out of the record because the press handler is kept by the icon and can run long after
  // data is gone.
  THandle wnd = data.Wnd;
  unsigned id = data.ID;
  unsigned callback = data.CallbackMessage;
  auto onPress = [wnd, id, callback](TMouseButton button) {
    if (button != TMouseButton::Left && button != TMouseButton::Right) {
      return;
    }
    std::intptr_t mouseMessage = button == TMouseButton::Left ? Msg::LButtonDown : Msg::RButtonDown;
    Application().PostMessage(wnd, callback, id, mouseMessage);
  };
  icons_[{wnd, id}] = maker_(data, onPress);
}

bool TTrayIconTable::Delete(const TNotifyIconData& data) {
  // Erasing the entry also destroys the peer it owns.
  return icons_.erase({data.Wnd, data.ID}) > 0;
}

ITrayIconPeer* TTrayIconTable::Find(THandle wnd, unsigned id) const {
  auto found = icons_.find({wnd, id});
  return found == icons_.end() ? nullptr : found->second.get();
}
