#pragma once

#include <string>

#include "platform/SelfDeleteScript.h"

// The plan for the launcher installed at `executable`. Its whole folder goes
// only when everything in it is the launcher's (the program, the host's files
// beside it, Skin/ with the artwork, the helper programs, what the launcher
// and its installer write there, stale partial downloads, empty folders) and
// the folder is not protected (platform/ProtectedFolders.h). Otherwise only
// the launcher's own files in it go, and the folder stays. When the whole
// data folder goes, so does the platform's folder around it, if nothing else
// is left in it.
TRemovalPlan PlanProgramRemoval(const std::string& executable);
