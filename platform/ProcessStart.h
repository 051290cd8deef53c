#pragma once

#include <filesystem>

// Starts program as a process of its own that outlives this one: no
// arguments and no shell (so nothing in the path can make another program
// run), this process's environment and current folder, no console and no
// inherited handles. Nothing waits for it.
// Returns whether the program could be started.
bool StartDetachedProgram(const std::filesystem::path& program);

// Starts a downloaded installer of the launcher as StartDetachedProgram starts
// a program, told to install without asking the player again, who has
// confirmed the update already: on Linux with no arguments (the installer asks
// nothing), on Windows with the installer's silent switch "/S", and through the
// system's elevation prompt when the installer asks for administrator rights.
bool StartUpdateInstaller(const std::filesystem::path& installer);

// Starts a script of the system's shell as StartDetachedProgram starts a
// program, at the lowest scheduling priority.
bool StartDetachedScript(const std::filesystem::path& script);
