#pragma once

// The one way into windows.h for the Win32 backend (scripts/check-layers.sh
// holds every other file to it). windows.h defines MessageBox, PostMessage,
// SendMessage, GetWindowLong, SetWindowLong, DefWindowProc, TextOut and
// TranslateAccelerator as macros for their W forms, which are also the names
// of methods of the portable classes; they are undefined here, so a file that
// includes this header and portable ones, in any order, declares and calls
// the same names. The backend calls the W functions by their full names.
// Any other Win32 header comes after this one.

// The build or the C++ library of mingw-w64 may have set them already.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef MessageBox
#undef PostMessage
#undef SendMessage
#undef GetWindowLong
#undef SetWindowLong
#undef DefWindowProc
#undef TextOut
#undef TranslateAccelerator
