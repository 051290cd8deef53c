#include "platform/gtk/TrayFactory.h"

#include "platform/gtk/TrayStatusIcon.h"
#include "platform/gtk/TrayStatusNotifierItem.h"

namespace {

std::unique_ptr<ITrayIconPeer> MakeIcon(const TNotifyIconData& data,
                                        std::function<void(TMouseButton)> onPress) {
  if (StatusNotifierWatcherPresent()) {
    return std::make_unique<TGtkStatusNotifierItemPeer>(data, std::move(onPress));
  }
  return std::make_unique<TGtkStatusIconPeer>(data, std::move(onPress));
}

}  // namespace

TGtkTrayFactory::TGtkTrayFactory() : icons_(&MakeIcon) {}
