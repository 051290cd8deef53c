#pragma once

#include <string>
#include <string_view>

#include "platform/win32/Win32Handles.h"

// A new file for writing beside path, under a name that no file has (path,
// ".part" and a number, as the Linux host names its partial files); its name
// goes to `created`. Nothing when none can be made.
TKernelHandle CreateFileBeside(const std::wstring& path, std::wstring& created);

// Writes all of bytes, or reports that it could not.
bool WriteAll(HANDLE file, std::string_view bytes);
