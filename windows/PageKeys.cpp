/*
 * Tests the virtual key and the Ctrl state first, and the extended-key bit only for arrows and
 * Delete.
 */
#include "windows/PageKeys.h"

#include "platform/Messages.h"

bool IsPageFirstKey(std::uintptr_t wParam, std::intptr_t lParam, bool ctrlDown) {
  if (wParam == Vk::Back || wParam == Vk::Tab || wParam == Vk::Return || ctrlDown) {
    return true;
  }
  const bool cursorKey = (wParam >= Vk::Left && wParam <= Vk::Down) || wParam == Vk::Delete;
  return cursorKey && (lParam & KeyExtendedFlag) != 0;
}
