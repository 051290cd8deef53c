#pragma once

#include <filesystem>

// Starts program as a process of its own that outlives this one: a new
// session, no arguments and no shell (so nothing in the path can make another
// program run), this process's environment and current folder, standard input
// from /dev/null, standard output and error to /dev/null, and no other
// inherited descriptors. Nothing waits for it.
// Returns whether the program could be started.
bool StartDetachedProgram(const std::filesystem::path& program);

// Starts script with /bin/sh as StartDetachedProgram starts a program, at the
// lowest scheduling priority (SCHED_IDLE).
bool StartDetachedScript(const std::filesystem::path& script);
