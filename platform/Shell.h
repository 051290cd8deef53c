#pragma once

#include <string>

// Hands url to the desktop's handler for its scheme and returns without
// waiting for it. The url is one argument of the handler, never shell text.
// Failures are silent: the caller has nothing to tell the user.
void OpenWithDesktopHandler(const std::string& url);
