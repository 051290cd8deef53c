#pragma once

class TForm;

// ShowWindow(SW_HIDE) on the form's window as it is on screen. A hide command
// that arrives while the form is being shown clears the form's visible flag,
// but the show then still maps the window: this hides it all the same.
void HideWindowNow(TForm& form);
