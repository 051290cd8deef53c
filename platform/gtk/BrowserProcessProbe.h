#pragma once

#include <webkit2/webkit2.h>

// A page caught in an endless script keeps its web process, and every other
// view in it, from answering. Asks the process behind `view` to run an empty
// script and ends the process when it has not answered within a few seconds:
// every view in it then reports its process gone.
void ProbeWebProcess(WebKitWebView* view);
