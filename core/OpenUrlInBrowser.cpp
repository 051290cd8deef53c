#include "core/uPublicUnit.h"
#include "platform/Shell.h"

// The desktop has no owner-window notion for a launched browser; the owner is
// kept in the signature for the hosts that have one.
void OpenUrlInBrowser(THandle /*owner*/, const std::string& url) {
  OpenWithDesktopHandler(url);
}
