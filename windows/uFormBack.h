#pragma once

#include <memory>
#include <optional>

#include "platform/Form.h"
#include "platform/PopupMenu.h"
#include "platform/TrayIcon.h"
#include "popup/uPopupManager.h"

// The launcher's main window: the artwork as a borderless window with
// per-pixel alpha. It owns the taskbar button, creates the login window on
// its first show and keeps it at its own top-left corner, drags the pair on
// any mouse button, hides to the notification area on the hide command
// (WM_SYSCOMMAND 0) and comes back from the icon or its menu. With an
// announcement feed configured it starts the announcement scheduler on its
// first show. Closing it stops the scheduler and ends the application.
class TFormBack : public TForm {
 public:
  TFormBack();
  ~TFormBack() override;

  // Whether the back window's notification-area icon is there.
  bool IsBarIcon() const { return FIsBarIcon; }

  // Adds the icon (false) or removes it (true).
  void ChangeBarIcon(bool remove);
  // On a start with "/autorun" (and not "/setuprun" after it), once: hides
  // the launcher to the notification area.
  void CheckMinsizeAfterClose();
  // Asks the announcement scheduler, if one was started, to stop.
  void ReleasePopupManager();
  // The announcement scheduler; empty while none was started.
  const std::optional<std::weak_ptr<TPopupManager>>& PopupManager() const { return FPopupManager; }

  TPopupMenu& pmtaskbar;
  TMenuItem& mniOpen;
  TMenuItem& mniExit;

 private:
  void FormCreate(TComponent* Sender);
  void FormShow(TComponent* Sender);
  void FormClose(TComponent* Sender, TCloseAction& Action);
  void CreatePopupManager();
  void CreateLoginWindow();
  void FormMouseDown(TComponent* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void WMMove(TMessage& Message);
  void WMSysCommand(TMessage& Message);
  void WMBarIconClick(TMessage& Message);
  void WMOnTimer(TMessage& Message);
  void mniOpenClick(TComponent* Sender);
  void mniExitClick(TComponent* Sender);
  void Restore();
  void HideToTray();
  void PlaceLoginAtTopLeft();

  std::optional<std::weak_ptr<TPopupManager>> FPopupManager;
  bool IfFristActive = false;
  bool FIsBarIcon = false;
};

// The one back window, created by the program entry as the main window.
extern TFormBack* FormBack;
