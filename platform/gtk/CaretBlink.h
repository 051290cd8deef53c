#pragma once

// The web views' text caret stays shown, without blinking. The engine blinks it for as long as a
// field has the focus (it never stops after gtk-cursor-blink-timeout, as the toolkit's own fields
// do), and each blink keeps the engine's display link running for about a third of a second:
// idle on the login page, that woke the program about a hundred times a second. Blinking turned
// off through gtk-cursor-blink is worse in this engine: once the caret has moved, it repaints it
// without pause. So the caret blinks once in days. Call before the engine's first process starts.
void KeepCaretSteady();
