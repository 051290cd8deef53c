#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/Backend.h"
#include "platform/Pixels.h"
#include "platform/Types.h"

// The notification-area callback message of the launcher's windows.
constexpr unsigned WM_BARICON = 1230;

// ShellNotifyIcon operations and the record's flags, with the Windows values.
namespace NotifyIcon {
constexpr unsigned Add = 0;
constexpr unsigned Delete = 2;
constexpr unsigned FlagMessage = 1;
constexpr unsigned FlagIcon = 2;
constexpr unsigned FlagTip = 4;
}  // namespace NotifyIcon

// One notification-area icon: the owning window and its icon id name it; a
// press on it posts CallbackMessage to the window with lParam = the mouse
// message (Msg::LButtonDown for the left button, Msg::RButtonDown for the
// right) and wParam = the id.
struct TNotifyIconData {
  THandle Wnd = 0;
  unsigned ID = 0;
  unsigned Flags = NotifyIcon::FlagMessage | NotifyIcon::FlagIcon | NotifyIcon::FlagTip;
  unsigned CallbackMessage = WM_BARICON;
  // Copied by the backend; nullptr for the backend's default icon.
  const TPixels* Icon = nullptr;
  std::string Tip;
};

// Adds (NotifyIcon::Add) or deletes (NotifyIcon::Delete) an icon. Adding an
// icon that exists updates it, so there is one per window and id. Returns
// false when the backend has no notification area or there is nothing to
// delete.
bool ShellNotifyIcon(unsigned message, const TNotifyIconData& data);

// A backend's icon in its notification area.
class ITrayIconPeer {
 public:
  virtual ~ITrayIconPeer() = default;
  virtual void SetTip(const std::string& tip) = 0;
  virtual void SetIcon(const TPixels* icon) = 0;
};

// The icons of one backend by (window, id), each made by the backend and
// posting its callback message when pressed.
class TTrayIconTable {
 public:
  // Makes an icon that calls onPress with the button on every press.
  using TPeerMaker = std::function<std::unique_ptr<ITrayIconPeer>(
      const TNotifyIconData& data, std::function<void(TMouseButton)> onPress)>;

  explicit TTrayIconTable(TPeerMaker maker) : maker_(std::move(maker)) {}

  void Add(const TNotifyIconData& data);
  bool Delete(const TNotifyIconData& data);
  bool Has(THandle wnd, unsigned id) const { return icons_.contains({wnd, id}); }
  std::size_t Count() const { return icons_.size(); }
  ITrayIconPeer* Find(THandle wnd, unsigned id) const;

 private:
  TPeerMaker maker_;
  std::map<std::pair<THandle, unsigned>, std::unique_ptr<ITrayIconPeer>> icons_;
};

// Implemented by a backend's native-child factory that has a notification area.
class ITrayIconFactory : public virtual INativeChildFactory {
 public:
  virtual TTrayIconTable& TrayIcons() = 0;
};
