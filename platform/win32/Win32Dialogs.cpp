#include "platform/win32/Win32Dialogs.h"

#include "platform/Messages.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Dpi.h"
#include "platform/win32/Win32GuiHandles.h"
#include "platform/win32/Win32WindowPeer.h"

namespace {

HWND OwnerWindow(IWindowPeer* owner) {
  if (auto* peer = dynamic_cast<TWin32WindowPeer*>(owner)) {
    return peer->Window();
  }
  return GetActiveWindow();
}

constexpr UINT kFirstMenuId = 1;

}  // namespace

int RunWin32MessageBox(const TMessageBoxRequest& request) {
  // The flags are the system's own: buttons, icon and default button.
  const UINT flags =
      request.Flags & (MsgBox::ButtonsMask | MsgBox::IconMask | MsgBox::DefButtonMask);
  HWND owner = OwnerWindow(request.Owner);
  const int answer =
      MessageBoxW(owner, WideFromUtf8(request.Text).c_str(), WideFromUtf8(request.Caption).c_str(),
                  flags | (owner == nullptr ? MB_TASKMODAL : 0));
  return answer == IDOK ? MsgBox::IdOk : MsgBox::IdCancel;
}

int TrackWin32PopupMenu(const std::vector<TMenuEntry>& entries, TPoint screen, HWND owner) {
  const TMenuHandle menu(CreatePopupMenu());
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const TMenuEntry& entry = entries[index];
    const auto id = static_cast<UINT_PTR>(kFirstMenuId + index);
    if (entry.Caption == "-") {
      AppendMenuW(menu.get(), MF_SEPARATOR, id, nullptr);
      continue;
    }
    const UINT flags =
        MF_STRING | (entry.Checked ? MF_CHECKED : 0) | (entry.Enabled ? 0 : MF_GRAYED);
    AppendMenuW(menu.get(), flags, id, WideFromUtf8(entry.Caption).c_str());
  }
  const TPoint at = ToDevice(screen, WindowDpi(nullptr));
  // A menu closes on a click elsewhere only while its owner is the foreground
  // window; the null message afterwards lets the next menu open at once.
  SetForegroundWindow(owner);
  const BOOL chosen = TrackPopupMenu(
      menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
      at.X, at.Y, 0, owner, nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
  return chosen != 0 ? static_cast<int>(chosen) - static_cast<int>(kFirstMenuId) : -1;
}
