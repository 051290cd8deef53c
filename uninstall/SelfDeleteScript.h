#pragma once

#include <string>
#include <variant>

#include "uninstall/ProgramRemoval.h"

// The script that removes the launcher once the uninstaller has ended: it
// waits while process `uninstallerPid` runs, then carries out `plan`, tries
// again once a second while the program is still there and gives up after a
// minute (files by name, folders only when empty: nothing is removed
// recursively), and deletes itself at last (with `privateFolder`, the folder made
// for it, when there is one). Every path is quoted for sh.
std::string SelfDeleteScriptText(int uninstallerPid, const std::string& program,
                                 const TRemovalPlan& plan, const std::string& privateFolder);

// Text quoted for sh so that it stands for itself, whatever it holds.
std::string ShellQuote(const std::string& text);

// Where the script goes: a folder of this user's alone.
struct TScriptFolder {
  std::string Path;
  // Whether the folder was made for the script (and goes with it).
  bool MadeForIt = false;
};

// $XDG_RUNTIME_DIR when it is set and a folder of this user's alone, else a
// new private folder below $TMPDIR (or /tmp); the system's reason when none
// can be made.
std::variant<TScriptFolder, std::string> ScriptFolder();
