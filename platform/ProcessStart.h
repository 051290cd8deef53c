#pragma once

#include <filesystem>

// Starts program as a process of its own that outlives this one: no
// arguments and no shell (so nothing in the path can make another program
// run), this process's environment and current folder, no console and no
// inherited handles. Nothing waits for it.
// Returns whether the program could be started.
bool StartDetachedProgram(const std::filesystem::path& program);

// Starts a script of the system's shell as StartDetachedProgram starts a
// program, at the lowest scheduling priority.
bool StartDetachedScript(const std::filesystem::path& script);
