#pragma once

#include <string>

// The real path of the running executable (links resolved), or empty when the
// host cannot tell: a service of the host (platform/posix/ProcSelfExe on Linux,
// GetModuleFileNameW on Windows).
std::string RunningExecutablePath();

// The file name of the program named `stem` on this host: the stem itself on
// Linux, the stem followed by ".exe" on Windows.
std::string ProgramFileName(const std::string& stem);
