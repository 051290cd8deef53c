#pragma once

#include <string>

#include "tests/support/DisplayStackScreen.h"

// Waits for a message box (a dialog window) captioned `caption`, brings it to
// the front and presses `key` in it, as a player answers it; fails the test
// when no such box comes within 30 s, when it carries another icon than the
// launcher's, or when the key does not close it.
void AnswerBox(wgqb::testsupport::ScreenProbe& screen, const std::string& caption,
               const std::string& key);
