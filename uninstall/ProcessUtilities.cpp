// Finding and ending processes by the file name of their program.
#include <filesystem>

#include "core/AsciiCase.h"
#include "platform/Processes.h"
#include "platform/Utf8Path.h"
#include "uninstall/uUnInstall.h"

namespace {

// The text after the host's last delimiter.
std::string FileNamePart(const std::string& name) {
  return Utf8(PathFromUtf8(name).filename());
}

}  // namespace

bool FindProcessByName(const std::string& name, TProcessEntry& entry) {
  entry = {};
  const std::string wanted = FileNamePart(name);
  if (wanted.empty()) {
    return false;
  }
  const std::uint32_t self = CurrentProcessId();
  for (const auto& process : RunningProcesses()) {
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
