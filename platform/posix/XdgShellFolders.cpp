// The shell folders of the Linux host, as XDG folders.

#include "platform/ShellFolders.h"
#include "platform/posix/XdgFolders.h"

std::string QueryShellFolder(int csidl) {
  switch (csidl) {
    case Csidl::CommonAppData:
      return XdgDataHome();
    case Csidl::DesktopDirectory:
      return XdgDesktopDir();
    case Csidl::StartMenu:
    case Csidl::Programs:
      return XdgDataHome() + "/applications";
    case Csidl::CommonStartMenu:
    case Csidl::CommonPrograms:
      return FirstXdgDataDir() + "/applications";
    default:
      return {};
  }
}
