/*
 * Stands in for the notification area: the table calls the factory's lambda to make a peer, and a
 * test finds that peer by window and id, reads its tip and presses it. A press runs the callback
 * the table supplied.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/TrayIcon.h"

// A notification area in memory: icons record their tip, and tests press
// them as a user would.
class FakeTrayIconPeer : public ITrayIconPeer {
 public:
  FakeTrayIconPeer(const TNotifyIconData& data, std::function<void(TMouseButton)> onPress)
      : Tip(data.Tip), Icon(data.Icon), onPress_(std::move(onPress)) {}

  void SetTip(const std::string& tip) override { Tip = tip; }
  void SetIcon(const TPixels* icon) override { Icon = icon; }
  void Press(TMouseButton button) { onPress_(button); }

  std::string Tip;
  // Borrowed, not copied: the pixels must still exist when a test looks at them.
  const TPixels* Icon = nullptr;

 private:
  std::function<void(TMouseButton)> onPress_;
};

class FakeTrayFactory : public virtual ITrayIconFactory {
 public:
  TTrayIconTable& TrayIcons() override { return icons_; }
  FakeTrayIconPeer* Icon(THandle wnd, unsigned id = 0) const {
    // The cast holds because the lambda given to icons_ makes nothing but FakeTrayIconPeer
    // objects.
    return static_cast<FakeTrayIconPeer*>(icons_.Find(wnd, id));
  }

 private:
  TTrayIconTable icons_{
      [](const TNotifyIconData& data,
         std::function<void(TMouseButton)> onPress) -> std::unique_ptr<ITrayIconPeer> {
        return std::make_unique<FakeTrayIconPeer>(data, std::move(onPress));
      }};
};
