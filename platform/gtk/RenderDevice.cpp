/*
 * Looks for a render node the process can use, after giving a request for software GL precedence.
 */
#include "platform/gtk/RenderDevice.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <system_error>

namespace {

bool SoftwareGlAskedFor() {
  const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  // Unset, empty and "0" mean no; "1" or even "false" mean yes.
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

bool HasUsableGpu(const std::filesystem::path& driFolder) {
  if (SoftwareGlAskedFor()) {
    return false;
  }
  std::error_code error;
  // A missing folder yields no entries, hence false.
  for (const auto& entry : std::filesystem::directory_iterator(driFolder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("renderD") && access(entry.path().c_str(), R_OK | W_OK) == 0) {
      return true;
    }
  }
  return false;
}
