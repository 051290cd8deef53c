// The login window's hand-over to the game window.
#include "windows/uFormBack.h"
#include "windows/uFormLogin.h"
#include "windows/uFormMain.h"

void TFormLogin::StartGame() {
  // One game window at a time: a second server choice that arrives before this
  // window has gone (a double click on a server link) opens nothing more.
  if (FormMain != nullptr) {
    return;
  }
  FormMain = &Application().NewForm<TFormMain>();
  FormMain->Show();
  Hide();
  if (FormBack != nullptr) {
    FormBack->Hide();
  }
}
