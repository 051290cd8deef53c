#pragma once

// The launcher's name as players see it: the application's and the windows'
// title, the message boxes' caption, and the name of its start-with-the-session
// entry, program group and shortcuts.
inline constexpr const char* kApplicationTitle = "星樂霧港奇兵錄";
