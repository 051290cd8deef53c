#pragma once

#include <string>

// The real path of the running executable (links resolved), or empty when the
// host cannot tell: a service of the host (platform/posix/ProcSelfExe on Linux,
// GetModuleFileNameW on Windows).
std::string RunningExecutablePath();

// What the host's program files end with: ".exe" on Windows, nothing on Linux.
#if defined(_WIN32)
inline constexpr char kExecutableSuffix[] = ".exe";
#else
inline constexpr char kExecutableSuffix[] = "";
#endif
