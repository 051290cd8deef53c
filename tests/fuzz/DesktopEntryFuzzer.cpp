// Desktop entries of any content, as the uninstaller reads shortcuts and as
// the launcher checks its session start entry: nothing breaks, and a
// shortcut's program is an absolute path or nothing.
#include <filesystem>
#include <string>

#include "platform/AutoStart.h"
#include "platform/Shortcuts.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/Require.h"

namespace {

const FuzzFolder folder;

}  // namespace

// Bare program names are looked up in a PATH of the folder alone, which
// holds one program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string program = folder.File("wgqb");
  WriteFuzzFile(program, "#!/bin/sh\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  std::filesystem::create_directory(folder.File("autostart"));
  SetFuzzEnvironment("PATH", folder.Path());
  SetFuzzEnvironment("XDG_CONFIG_HOME", folder.Path());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::string link = folder.File("shortcut.desktop");
  WriteFuzzFile(link, bytes);
  const std::string program = ShortcutProgram(link);
  Require(program.empty() || program.front() == '/');

  WriteFuzzFile(folder.File("autostart/wgqb.desktop"), bytes);
  AutoStartEntryActive("wgqb");
  return 0;
}
