// Programs on Linux carry no extension.

#include "platform/ExecutableFile.h"

std::string ExecutableFileName(std::string_view stem) {
  return std::string(stem);
}
