#pragma once

#include <functional>
#include <vector>

#include "platform/Backend.h"

// Pops up a GtkMenu with its top-left at `screen` and returns at once;
// `onChosen` runs later with the chosen entry's index, or -1 when the menu
// closes without a choice. Captions are shown as they are (no mnemonics); a
// caption "-" is a separator.
void PopupGtkMenu(const std::vector<TMenuEntry>& entries, TPoint screen,
                  std::function<void(int)> onChosen);
