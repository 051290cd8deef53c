#pragma once

// Asks a top-level window of the display in DISPLAY to close, as a window
// manager or the session does: the ICCCM delete request (WM_DELETE_WINDOW),
// sent to the window itself, so it reaches a window that is not shown too.
void AskWindowToClose(unsigned long window);
