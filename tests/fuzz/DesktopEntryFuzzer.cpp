// Desktop entries of any content, as the uninstaller reads shortcuts and as
// the launcher checks its session start entry: nothing breaks, and a
// shortcut's program is an absolute path or nothing.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/AutoStart.h"
#include "platform/Shortcuts.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// Bare program names are looked up in a PATH of the folder alone, which
// holds one program.
void PrepareEnvironment(const FuzzFolder& folder) {
  const std::string program = folder.File("wgqb");
  WriteFuzzFile(program, "#!/bin/sh\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  std::filesystem::create_directory(folder.File("autostart"));
  Require(setenv("PATH", folder.Path().c_str(), 1) == 0 &&
          setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFolder folder;
  static const bool prepared = (PrepareEnvironment(folder), true);
  Require(prepared);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::string link = folder.File("shortcut.desktop");
  WriteFuzzFile(link, bytes);
  const std::string program = ShortcutProgram(link);
  Require(program.empty() || program.front() == '/');

  WriteFuzzFile(folder.File("autostart/wgqb.desktop"), bytes);
  AutoStartEntryActive("wgqb");
  return 0;
}
