#include "core/ApplicationTitle.h"
#include "core/uPublicConfig.h"
#include "core/uPublicUnit.h"
#include "platform/AutoStart.h"
#include "platform/ExecutableFile.h"

void AddAutoRun(const std::string& name) {
  const std::string& entryName = name.empty() ? kApplicationTitle : name;
  // The installed launcher in the data folder, not necessarily the running copy.
  const std::string dataFolder = DataDir();
  if (dataFolder.empty() || AutoStartEntryActive(entryName)) {
    return;
  }
  WriteAutoStartEntry(entryName, {dataFolder + ExecutableFileName(LanderExeName), {"/autorun"}});
}

bool IsAutoRunSet() {
  return AutoStartEntryActive(kApplicationTitle);
}

void RemoveAutoRun(const std::string& name) {
  DeleteAutoStartEntry(name);
}
