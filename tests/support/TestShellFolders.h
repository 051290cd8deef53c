#pragma once

// The shell folders of a test program, in place of the host's (link the
// object library wgqb_test_shell_folders): each one below the variables that
// TestHome sets, with no fallback, so that tests that run side by side never
// share a data folder, and any folder can be made to fail.
//   CommonAppData                  $XDG_DATA_HOME
//   DesktopDirectory               $HOME/Desktop
//   StartMenu, Programs            $XDG_DATA_HOME/applications
//   CommonStartMenu, CommonPrograms $XDG_DATA_DIRS/applications
// A variable that is unset or empty fails the query.

// While it lives, the query for csidl fails as the shell's does: it names no
// folder.
class ShellFolderFailure {
 public:
  explicit ShellFolderFailure(int csidl);
  ~ShellFolderFailure();
  ShellFolderFailure(const ShellFolderFailure&) = delete;
  ShellFolderFailure& operator=(const ShellFolderFailure&) = delete;

 private:
  int csidl_;
};
