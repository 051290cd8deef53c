#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The script of the system's shell that removes an uninstalled program once
// the uninstaller, which cannot remove its own running file, has ended. On
// Linux (platform/posix/ShSelfDeleteScript) it is an sh script.

// What the script removes. Only what the plan names goes: a file that
// appears later stays, and so does every folder above it.
struct TRemovalPlan {
  // Files, removed one by one by name (a link as a link).
  std::vector<std::string> Files;
  // Folders, in this order (each below the ones after it), removed only
  // when they are empty by then; never anything inside them.
  std::vector<std::string> EmptyFolders;
};

// The script's text: it waits while process `uninstaller` runs, then carries
// out `plan`, tries again once a second while `program` is still there and
// gives up after a minute (files by name, folders only when empty: nothing is
// removed recursively), and deletes itself at last (with `privateFolder`, the
// folder made for it, when there is one). Every path is quoted for the shell,
// so that it stands for itself whatever it holds. (On Windows a running
// program's file cannot be deleted, which is the wait.)
std::string SelfDeleteScriptText(std::uint32_t uninstaller, const std::string& program,
                                 const TRemovalPlan& plan, const std::string& privateFolder);

// The file name of a script of the system's shell: stem and the extension
// the shell runs.
std::string ScriptFileName(const std::string& stem);

// Where the script goes: a folder of this user's alone.
struct TScriptFolder {
  std::string Path;
  // Whether the folder was made for the script (and goes with it).
  bool MadeForIt = false;
};

// The folder for the script; the system's reason when none can be made. On
// Linux: $XDG_RUNTIME_DIR when it is set and a folder of this user's alone,
// else a new private folder below $TMPDIR (or /tmp).
std::variant<TScriptFolder, std::string> ScriptFolder();
