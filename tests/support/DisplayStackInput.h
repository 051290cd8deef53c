#pragma once

#include <string>
#include <vector>

// Real pointer and key events on the display stack (XTEST through xdotool), as a user makes them.
// Each call returns once the X server has them; the program under test still has to read them.
namespace wgqb::testsupport::input {

void MovePointer(int x, int y);
void PressButton(int button = 1);
void ReleaseButton(int button = 1);
void Click(int x, int y, int button = 1);
void DoubleClick(int x, int y, int button = 1);
// A key by its X keysym name, e.g. "Escape", "Return", "alt+F4".
void PressKey(const std::string& keysym);
// Any other xdotool command; throws when xdotool fails.
void Xdotool(const std::vector<std::string>& arguments);

}  // namespace wgqb::testsupport::input
