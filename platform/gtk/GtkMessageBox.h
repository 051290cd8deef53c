#pragma once

#include "platform/Backend.h"

// A modal GTK message dialog with the request's text, caption, icon and
// buttons; MsgBox::IdOk for OK, MsgBox::IdCancel for Cancel, Esc or close.
int RunGtkMessageBox(const TMessageBoxRequest& request);
