/*
 * Turns each input event into one run of xdotool, which RunProgram waits for, so events are sent
 * in the order of the calls. Clicks move the pointer first, because xdotool clicks wherever it is.
 */
#include "tests/support/DisplayStackInput.h"

#include <stdexcept>

#include "tests/support/DisplayStackChild.h"

namespace wgqb::testsupport::input {

// A missing xdotool ends in the same exception, as the child then exits with 127. arguments must
// not be empty.
void Xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  if (!RunProgram(argv)) {
    throw std::runtime_error("xdotool failed: " + arguments.front());
  }
}

void MovePointer(int x, int y) {
  Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
}

void PressButton(int button) {
  Xdotool({"mousedown", std::to_string(button)});
}

void ReleaseButton(int button) {
  Xdotool({"mouseup", std::to_string(button)});
}

void Click(int x, int y, int button) {
  MovePointer(x, y);
  Xdotool({"click", std::to_string(button)});
}

void DoubleClick(int x, int y, int button) {
  MovePointer(x, y);
  Xdotool({"click", "--repeat", "2", "--delay", "50", std::to_string(button)});
}

void PressKey(const std::string& keysym) {
  Xdotool({"key", keysym});
}

}  // namespace wgqb::testsupport::input
