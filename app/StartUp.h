#pragma once

// The program entry's decisions. The settings are loaded and a backend is
// installed before RunProgram.

// Argument 1, with ASCII letters lower-cased, is "/uninst".
bool IsUninstallMode();

// Whether the launcher artwork exists beside the executable; when it does
// not, tells the user in a message box first.
bool CheckResources();

// Initialises the application object and runs the mode that the command line
// selects, until the application ends. Returns the exit code, always 0.
int RunProgram();
