#pragma once

#include "platform/win32/WebBrowserFactory.h"
#include "platform/win32/Win32TrayFactory.h"

// The native pieces of the Win32 backend: views of the system's web browser
// control and taskbar icons. Give one to TWin32Backend at start, on the GUI
// thread, with COM started there.
class TWin32NativeChildren : public TWebBrowserFactory, public TWin32TrayFactory {};
