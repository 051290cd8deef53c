// The debug sink of the Linux host: standard error, one write per line, so
// that lines of several threads never mix.

#include <cstdio>

#include "platform/Debug.h"

void WriteToHostDebugSink(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
