#pragma once

#include <string>
#include <string_view>

// Case rules that fold only the ASCII letters A to Z: file names of programs
// and shortcut targets, switches, URL schemes. Every other byte, those of
// non-ASCII letters included, stays as it is.

char AsciiLower(char c);
std::string AsciiLower(std::string text);
bool EqualIgnoringAsciiCase(std::string_view left, std::string_view right);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view start);
