// Desktop entries of any content, as the uninstaller reads shortcuts and as
// the launcher checks its session start entry: nothing breaks, and a
// shortcut's program is an absolute path or nothing.
#include <filesystem>
#include <string>

#include "platform/AutoStart.h"
#include "platform/Shortcuts.h"
#include "tests/fuzz/Require.h"
#include "tests/unit/core/TestHome.h"

namespace {

TestHome home;

}  // namespace

// Bare program names are looked up in a PATH of one folder, which holds one
// program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto program = home.Root() / "bin" / "wgqb";
  WriteFile(program, "#!/bin/sh\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  home.Set("PATH", program.parent_path().string());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::string link = (home.Root() / "shortcut.desktop").string();
  WriteFile(link, std::string(bytes));
  const std::string program = ShortcutProgram(link);
  Require(program.empty() || program.front() == '/');

  WriteFile(home.ConfigHome() / "autostart" / "wgqb.desktop", std::string(bytes));
  AutoStartEntryActive("wgqb");
  return 0;
}
