#pragma once

#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <shellapi.h>

#include <functional>

#include "platform/TrayIcon.h"
#include "platform/win32/Win32GuiHandles.h"

// One icon in the taskbar's notification area (Shell_NotifyIconW), with a
// hidden window of its own that receives its callback message. The icon is
// added again when the taskbar is made again (Explorer restarted).
class TWin32TrayIconPeer : public ITrayIconPeer {
 public:
  TWin32TrayIconPeer(const TNotifyIconData& data, std::function<void(TMouseButton)> onPress);
  ~TWin32TrayIconPeer() override;
  TWin32TrayIconPeer(const TWin32TrayIconPeer&) = delete;
  TWin32TrayIconPeer& operator=(const TWin32TrayIconPeer&) = delete;

  void SetTip(const std::string& tip) override;
  void SetIcon(const TPixels* icon) override;

  // The window that the icon's messages go to, and the icon's id.
  HWND Window() const { return window_.get(); }
  unsigned Id() const { return id_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  NOTIFYICONDATAW Record(UINT flags) const;
  void Add();

  std::function<void(TMouseButton)> onPress_;
  unsigned id_;
  unsigned callbackMessage_;
  std::wstring tip_;
  TIconHandle icon_;
  TWindowHandle window_;
};

// Shell_NotifyIconW's window-message name for "the taskbar was made".
UINT TaskbarCreatedMessage();
