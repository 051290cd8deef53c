/*
 * Sends a window the X11 client message that asks it to close, over a display connection opened
 * for this one call.
 */
#include "tests/e2e/app/CloseRequest.h"

#include <X11/Xlib.h>

#include <memory>
#include <stdexcept>

void AskWindowToClose(unsigned long window) {
  std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
  if (!display) {
    throw std::runtime_error("no display to send the close request on");
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window. Closing the
  // display on return flushes the request.
  XSendEvent(display.get(), window, False, NoEventMask, &event);
}
