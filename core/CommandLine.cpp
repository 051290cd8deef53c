/*
 * The list lives in a function-local static that is empty until SetCommandLine fills it, so
 * earlier queries give 0 and "".
 */
#include "core/CommandLine.h"

namespace {

std::vector<std::string>& Arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

}  // namespace

void SetCommandLine(std::vector<std::string> arguments) {
  Arguments() = std::move(arguments);
}

int ParamCount() {
  const auto count = static_cast<int>(Arguments().size());
  // The program path is not counted.
  return count > 0 ? count - 1 : 0;
}

std::string ParamStr(int index) {
  if (index < 0 || index >= static_cast<int>(Arguments().size())) {
    return {};
  }
  return Arguments()[static_cast<std::size_t>(index)];
}
