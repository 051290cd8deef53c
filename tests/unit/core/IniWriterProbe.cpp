// wgqb_ini_writer_probe FILE: writes [Common] Counter=0, 1, 2, ... into FILE
// through the launcher's INI writer, as fast as it can, until it is killed.
#include <string>

#include "core/IniFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  TIniFile settings(argv[1]);
  for (unsigned long counter = 0;; ++counter) {
    if (!settings.WriteString("Common", "Counter", std::to_string(counter))) {
      return 1;
    }
  }
}
