// The login window's hand-over to the game window.
#include "windows/uFormBack.h"
#include "windows/uFormLogin.h"
#include "windows/uFormMain.h"

void TFormLogin::StartGame() {
  FormMain = &Application().NewForm<TFormMain>();
  FormMain->Show();
  Hide();
  if (FormBack != nullptr) {
    FormBack->Hide();
  }
}
