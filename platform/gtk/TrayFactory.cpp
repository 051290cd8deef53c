/*
 * Chooses the kind of peer for a tray icon and hands that choice to the icon table as a function.
 */
#include "platform/gtk/TrayFactory.h"

#include "platform/Debug.h"
#include "platform/gtk/TrayStatusIcon.h"
#include "platform/gtk/TrayStatusNotifierItem.h"

namespace {

std::unique_ptr<ITrayIconPeer> MakeIcon(const TNotifyIconData& data,
                                        std::function<void(TMouseButton)> onPress) {
  // Asked anew for each icon, over a bus connection opened just for the question, so the caller
  // blocks meanwhile.
  if (StatusNotifierWatcherPresent()) {
    return std::make_unique<TGtkStatusNotifierItemPeer>(data, std::move(onPress));
  }
  dbgln_if(DebugArea::Tray, "no StatusNotifierItem watcher: the icon is an XEmbed status icon");
  return std::make_unique<TGtkStatusIconPeer>(data, std::move(onPress));
}

}  // namespace

TGtkTrayFactory::TGtkTrayFactory() : icons_(&MakeIcon) {}
