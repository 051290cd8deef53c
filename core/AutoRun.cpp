#include "core/uPublicConfig.h"
#include "core/uPublicUnit.h"
#include "platform/Application.h"
#include "platform/AutoStart.h"

namespace {

const std::string& ApplicationTitle() {
  return Application().Title();
}

// The installed launcher in the data folder, not necessarily the running copy.
TAutoStartCommand AutoRunCommand() {
  return {DataDir() + LanderExeName, {"/autorun"}};
}

}  // namespace

void AddAutoRun(const std::string& name) {
  const std::string& entryName = name.empty() ? ApplicationTitle() : name;
  if (AutoStartEntryActive(entryName)) {
    return;
  }
  WriteAutoStartEntry(entryName, AutoRunCommand());
}

bool IsAutoRunSet() {
  return AutoStartEntryActive(ApplicationTitle());
}

void RemoveAutoRun(const std::string& name) {
  DeleteAutoStartEntry(name);
}
