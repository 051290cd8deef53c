#pragma once

#include <string>
#include <string_view>

// The running executable and the names of programs: services of the host
// (platform/posix on Linux, platform/win32 on Windows).

// The real path of the running executable (links resolved), or empty when the
// host cannot tell: /proc/self/exe on Linux, GetModuleFileNameW on Windows.
std::string RunningExecutablePath();

// The file name of a program called stem: stem itself on Linux, stem followed
// by ".exe" on Windows.
std::string ExecutableFileName(std::string_view stem);
