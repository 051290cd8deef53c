/*
 * Answers folder queries from environment variables, read anew on each call, unless a living
 * ShellFolderFailure has put the csidl into the shared set that QueryShellFolder checks first.
 */
#include "tests/support/TestShellFolders.h"

#include <cstdlib>
#include <set>
#include <string>

#include "platform/PathDelimiter.h"
#include "platform/ShellFolders.h"

namespace {

std::multiset<int>& FailedFolders() {
  static std::multiset<int> failed;
  return failed;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : value;
}

std::string Below(const std::string& folder, const char* name) {
  return folder.empty() ? folder : folder + PathDelim + name;
}

}  // namespace

ShellFolderFailure::ShellFolderFailure(int csidl) : csidl_(csidl) {
  FailedFolders().insert(csidl);
}

ShellFolderFailure::~ShellFolderFailure() {
  // Erasing through the iterator removes one entry. Erasing by value would remove all equal ones,
  // and a second failure for the same csidl would end too early.
  FailedFolders().erase(FailedFolders().find(csidl_));
}

std::string QueryShellFolder(int csidl) {
  if (FailedFolders().contains(csidl)) {
    return {};
  }
  switch (csidl) {
    case Csidl::CommonAppData:
      return Variable("XDG_DATA_HOME");
    case Csidl::DesktopDirectory:
      return Below(Variable("HOME"), "Desktop");
    case Csidl::StartMenu:
    case Csidl::Programs:
      return Below(Variable("XDG_DATA_HOME"), "applications");
    case Csidl::CommonStartMenu:
    case Csidl::CommonPrograms:
      return Below(Variable("XDG_DATA_DIRS"), "applications");
    default:
      return {};
  }
}
