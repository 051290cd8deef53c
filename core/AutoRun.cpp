#include "core/ApplicationTitle.h"
#include "core/uPublicConfig.h"
#include "core/uPublicUnit.h"
#include "platform/AutoStart.h"
#include "platform/ExecutableFile.h"

namespace {

// The installed launcher in the data folder, not necessarily the running copy.
TAutoStartCommand AutoRunCommand() {
  return {DataDir() + LanderExeName + kExecutableSuffix, {"/autorun"}};
}

}  // namespace

void AddAutoRun(const std::string& name) {
  const std::string& entryName = name.empty() ? kApplicationTitle : name;
  if (AutoStartEntryActive(entryName)) {
    return;
  }
  WriteAutoStartEntry(entryName, AutoRunCommand());
}

bool IsAutoRunSet() {
  return AutoStartEntryActive(kApplicationTitle);
}

void RemoveAutoRun(const std::string& name) {
  DeleteAutoStartEntry(name);
}
