// Programs on Windows are the files that the loader takes by their ".exe".

#include "platform/ExecutableFile.h"

std::string ExecutableFileName(std::string_view stem) {
  return std::string(stem) + ".exe";
}
