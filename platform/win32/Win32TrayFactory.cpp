#include "platform/win32/Win32TrayFactory.h"

#include "platform/win32/Win32TrayIcon.h"

TWin32TrayFactory::TWin32TrayFactory()
    : icons_([](const TNotifyIconData& data,
                std::function<void(TMouseButton)> onPress) -> std::unique_ptr<ITrayIconPeer> {
        return std::make_unique<TWin32TrayIconPeer>(data, std::move(onPress));
      }) {}
