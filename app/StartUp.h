#pragma once

#include <string>
#include <vector>

// The program entry's decisions. The settings are loaded and a backend is
// installed before RunProgram.

// Argument 1, with ASCII letters lower-cased, is "/uninst".
bool IsUninstallMode();

// Whether the launcher artwork is a file beside the executable; when it is
// not, tells the user in a message box first.
bool CheckResources();

// Whether each of the files that the backend loads later (the web engine
// module) is there; for the first that is not, tells the user in one message
// box that names it. An incomplete install would otherwise show the artwork
// and then nothing.
bool CheckBackendFiles(const std::vector<std::string>& files);

// Initialises the application object and runs the mode that the command line
// selects, until the application ends. The launcher needs backendFiles.
// Returns the exit code, always 0.
int RunProgram(const std::vector<std::string>& backendFiles = {});
