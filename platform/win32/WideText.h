#pragma once

#include <string>
#include <string_view>

// UTF-8 inside the program, UTF-16 at the Windows API. Invalid input becomes
// U+FFFD, as the system's own conversion does.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
