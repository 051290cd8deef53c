#pragma once

#include <string>

#include "platform/PathDelimiter.h"
#include "platform/ShellFolders.h"
#include "platform/Types.h"

// Paths of every file and folder the launcher reads, writes, creates or
// removes. Folders come back with exactly one trailing delimiter, files with
// none. Nothing is cached: every call asks the environment again.
//
// A shell folder that the host cannot name gives an empty text, and so does
// every folder and file below it: the caller reads defaults from no file and
// writes, creates or removes nothing. (Names appended to an empty folder
// would point below the root of the current drive.)

// path with a delimiter appended unless it already ends with one.
std::string IncludeTrailingPathDelimiter(std::string path);

// The shell folder with a trailing delimiter; empty when the host has none.
// Creates nothing.
std::string GetSpecialFolderDir(int csidl);

std::string DesktopDir();
std::string StartMenuDir(bool perUser);

// The program group "星樂遊戲中心" below the programs folder; created with any
// missing parent, also when the caller means to remove it.
std::string ProgramGroupDir(bool perUser);

// The data folder "星樂/wgqb" below the all-users application data; created
// with any missing parent.
std::string DataDir();

// UpGrade.ini when upgradeRecord, else lander.ini, directly in DataDir.
std::string IniFilePath(bool upgradeRecord);

// The launcher artwork "Skin/loginback.png" (with the host's delimiter)
// beside the running executable (its real path, not the current folder).
std::string SkinImagePath();
// The same artwork at twice the resolution, for scaled displays; optional.
std::string SkinImage2xPath();

// The auxiliary programs in the data folder, named from the fixed game code
// ("wgqbAnimate", "wgqbIconTips", with ".exe" on Windows).
std::string AnimateExeName();
std::string IconTipsExeName();
std::string AnimateExePath();
std::string IconTipsExePath();

// The installer that an update downloads beside the executable:
// "Setup_tolu9rvk", with ".exe" on Windows. Partial downloads add ".part" and
// a suffix to it.
std::string InstallerFileName();

// The real path of the running executable, and its folder with a trailing
// delimiter; empty, and so is the artwork's path, when the host cannot tell.
std::string ExecutablePath();
std::string ExecutableDir();

// Shell services: the external browser, start with the session, and the
// full-screen test.

// Opens url in the user's web browser without waiting for it; failures are
// silent.
void OpenUrlInBrowser(THandle owner, const std::string& url);

// Makes the session start the launcher installed in the data folder with
// "/autorun", under name (empty: the application title). An entry of that
// name that is already there stays as it is, whatever it runs; one that the
// desktop has turned off counts as none and is replaced. Nothing without a
// data folder.
void AddAutoRun(const std::string& name);

// Whether the session starts an entry named after the application title,
// whatever it runs; false for one that the desktop has turned off.
bool IsAutoRunSet();

// Removes the session start entry of that name, if there is one.
void RemoveAutoRun(const std::string& name);

// Whether the foreground window, or one of its parents, covers the whole
// primary monitor with its client area.
bool IsForegroundFullScreen();
