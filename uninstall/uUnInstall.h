#pragma once

#include <cstdint>
#include <string>

// The uninstaller: the "/uninst" mode of the launcher, and the process,
// shortcut and folder operations it uses. Everything runs on the main thread
// before any window exists; no operation reports a failure to the user except
// through the message boxes of RunUninstall.

// Asks the player, stops the other running copies and the helper programs,
// removes the shortcuts, menu entries, program group, session start entry,
// the machine-wide registration, the desktop's icons and lander.ini, starts
// the script that removes the program once this process has ended, and says
// it is done.
void RunUninstall();

// One running process as a snapshot of the processes lists it.
struct TProcessEntry {
  std::uint32_t th32ProcessID = 0;
  // The executable's file name, without its folder.
  std::string szExeFile;
};

// True when a process other than the calling one runs an executable whose
// file name equals the file-name part of `name`, ignoring the case of ASCII
// letters only; `entry` then describes the first such process in ascending
// process id order. False for an empty name.
bool FindProcessByName(const std::string& name, TProcessEntry& entry);

// Ends the first process that FindProcessByName finds (never the calling
// one), without waiting for it; every failure is swallowed.
void KillProcessByName(const std::string& name);

// The absolute path of the program that a shortcut starts (ShortcutProgram
// of the host). Empty on any failure, for a shortcut that starts no program,
// and for a link path of 260 UTF-16 units or more.
std::string ResolveShortcutTarget(const std::string& link);

// Takes the shortcut out of the desktop's favourites (the taskbar) where the
// desktop keeps them; silently nothing elsewhere.
void UnpinFromTaskbar(const std::string& link);

// True when the folder holds nothing, also when it does not exist or cannot
// be listed. A trailing delimiter is optional.
bool IsDirectoryEmpty(const std::string& folder);

// Deletes every file and folder below `folder` that can be deleted, then the
// folder itself when it became empty. A symbolic link is removed as a link,
// never followed. A trailing delimiter is optional; an empty path does nothing.
void DeleteDirectoryTree(const std::string& folder);
