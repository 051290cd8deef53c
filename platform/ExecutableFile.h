#pragma once

#include <string>

// The real path of the running executable (links resolved), or empty when the
// host cannot tell: a service of the host (platform/posix/ProcSelfExe on Linux,
// GetModuleFileNameW on Windows).
std::string RunningExecutablePath();
