// Finding and ending processes by the file name of their program.
#include <string_view>

#include "core/AsciiCase.h"
#include "platform/Processes.h"
#include "uninstall/uUnInstall.h"

namespace {

std::string_view FileNamePart(std::string_view name) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  // "/opt/wgqb" gives "wgqb"; a name ending in a slash gives an empty one.
  return name.substr(name.find_last_of('/') + 1);
}

}  // namespace

bool FindProcessByName(const std::string& name, TProcessEntry& entry) {
  entry = {};
  const std::string_view wanted = FileNamePart(name);
  if (wanted.empty()) {
    return false;
  }
  const std::uint32_t self = CurrentProcessId();
  for (const auto& process : RunningProcesses()) {
    // Skipping the calling process keeps KillProcessByName from ending the uninstaller itself.
    if (process.Id != self && EqualIgnoringAsciiCase(process.ExeName, wanted)) {
      entry = {process.Id, process.ExeName};
      return true;
    }
  }
  return false;
}

void KillProcessByName(const std::string& name) {
  TProcessEntry entry;
  if (FindProcessByName(name, entry)) {
    EndProcess(entry.th32ProcessID);
  }
}
