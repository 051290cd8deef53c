/*
 * Gives a fuzz run its own temporary folder, files and environment, aborting when setup fails so
 * that no input runs on a broken base.
 */
#include "tests/fuzz/FuzzFolder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::string TemporaryRoot() {
  const char* tmp = std::getenv("TMPDIR");
  // A relative TMPDIR is ignored.
  if (tmp != nullptr && tmp[0] == '/') {
    return tmp;
  }
  return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

}  // namespace

FuzzFolder::FuzzFolder() {
  std::string pattern = TemporaryRoot() + "/wgqb-fuzz-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("wgqb fuzz: mkdtemp");
    std::abort();
  }
  path_ = pattern;
}

FuzzFolder::~FuzzFolder() {
  std::error_code ignored;
  // The error_code overload reports failures without throwing from the destructor.
  std::filesystem::remove_all(path_, ignored);
}

void WriteFuzzFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing first brings buffered write errors to light here.
  if (!out.flush()) {
    std::perror("wgqb fuzz: write");
    std::abort();
  }
}

void SetFuzzEnvironment(const char* name, const std::string& value) {
  if (::setenv(name, value.c_str(), 1) != 0) {
    std::perror("wgqb fuzz: setenv");
    std::abort();
  }
}
