#pragma once

#include <string>
#include <vector>

// What the self-delete script removes once the uninstaller has ended. Only
// what the plan names goes: a file that appears later stays, and so does
// every folder above it.
struct TRemovalPlan {
  // Files, removed one by one by name (a link as a link).
  std::vector<std::string> Files;
  // Folders, in this order (each below the ones after it), removed only
  // when they are empty by then; never anything inside them.
  std::vector<std::string> EmptyFolders;
};

// The plan for the launcher installed at `executable`. Its whole folder goes
// only when everything in it is the launcher's (the program, its web engine
// module, Skin/ with the artwork, the helper programs, what the launcher
// and its installer write there, stale partial downloads, empty folders) and the folder
// is none of the user's or the system's own folders and is not reached
// through a link. Otherwise only the launcher's own files in it go, and the
// folder stays. When the whole data folder goes, so does the platform's
// folder around it, if nothing else is left in it.
TRemovalPlan PlanProgramRemoval(const std::string& executable);

// Whether the folder (an absolute path without a trailing delimiter) must
// never be removed: the root, a folder of the system or anything below /usr
// and /etc, the home folder, a folder of the user's (desktop, downloads, the
// XDG base folders, ...), a folder that holds one of those, or one whose path
// passes through a link. Folders are compared by their real paths, every link
// resolved on both sides, so a home reached through a link is still the home.
bool IsProtectedFolder(const std::string& folder);
