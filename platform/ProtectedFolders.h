#pragma once

#include <string>

// Whether the folder (an absolute path without a trailing delimiter) must
// never be removed whole: a folder of the system's, the home folder, a folder
// of the user's, a folder that holds one of those, or one whose path passes
// through a link. Folders are compared by their real paths, every link
// resolved on both sides, so a home reached through a link is still the home.
// On Linux (platform/posix/PosixProtectedFolders): the root, the folders of
// the file system hierarchy and anything below /usr and /etc; the home
// folder, the XDG base folders, the user's folders of user-dirs.dirs (desktop,
// downloads, ...) and their usual places.
bool IsProtectedFolder(const std::string& folder);
