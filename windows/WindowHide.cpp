/*
 * Hides through the form first, then through a peer still visible.
 */
#include "windows/WindowHide.h"

#include "platform/Form.h"

void HideWindowNow(TForm& form) {
  form.ShowWindow(ShowCmd::Hide);
  if (form.Peer() != nullptr && form.Peer()->IsVisible()) {
    form.Peer()->Show(ShowCmd::Hide);
  }
}
