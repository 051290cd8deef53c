// wgqb_win32_shell_link_reader LINK: prints what the shell's ShellLink object
// reads from a .lnk file, one line each in UTF-8: the target's path, the
// arguments and the working folder. Exits with 1 when the link cannot be read.
// The Wine end-to-end tests check the installer's shortcuts with it.
#include "platform/win32/WinApi.h"

// After windows.h, which they rest on.
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "platform/win32/WideText.h"
#include "platform/win32/Win32Handles.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: wgqb_win32_shell_link_reader LINK\n", stderr);
    return 2;
  }
  const TComScope com;
  TComPtr<IShellLinkW> shellLink;
  TComPtr<IPersistFile> file;
  if (!com.Usable() ||
      FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              shellLink.PutVoid())) ||
      FAILED(shellLink->QueryInterface(IID_IPersistFile, file.PutVoid())) ||
      FAILED(file->Load(argv[1], STGM_READ))) {
    return 1;
  }
  wchar_t target[MAX_PATH + 1] = {};
  wchar_t arguments[1024] = {};
  wchar_t folder[MAX_PATH + 1] = {};
  if (shellLink->GetPath(target, MAX_PATH + 1, nullptr, SLGP_RAWPATH) != S_OK ||
      FAILED(shellLink->GetArguments(arguments, 1024)) ||
      FAILED(shellLink->GetWorkingDirectory(folder, MAX_PATH + 1))) {
    return 1;
  }
  for (const wchar_t* line : {target, arguments, folder}) {
    std::fputs((Utf8FromWide(line) + "\n").c_str(), stdout);
  }
  return 0;
}
