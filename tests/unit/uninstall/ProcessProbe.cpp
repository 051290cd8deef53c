// Runs the uninstaller's process search from a process of its own: "find
// NAME" prints the id found (0 for none), "kill NAME" ends what it finds and
// prints "survived" when that was not itself.
#include <cstdio>
#include <string>

#include "uninstall/uUnInstall.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    return 2;
  }
  const std::string mode = argv[1];
  if (mode == "kill") {
    KillProcessByName(argv[2]);
    std::puts("survived");
    return 0;
  }
  TProcessEntry entry;
  FindProcessByName(argv[2], entry);
  std::printf("%u\n", entry.th32ProcessID);
  return 0;
}
