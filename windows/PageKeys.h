#pragma once

#include <cstdint>

// The keys that the game page must get before the application's own key
// handling: Backspace, Tab and Enter, anything with Ctrl held, and the
// arrows and Delete of the cursor block (the extended-key flag of lParam;
// the numeric keypad's ones lack it). The test looks at wParam for every key
// message, character messages included.
bool IsPageFirstKey(std::uintptr_t wParam, std::intptr_t lParam, bool ctrlDown);
