#pragma once

#include <string>
#include <vector>

// The Exec value of a desktop entry that runs program with arguments, each
// quoted by the desktop-entry rules so that no character of it is read as a
// field code, a separator or shell syntax. The result is the unescaped value:
// the key-file layer adds its own escapes when it writes it.
std::string DesktopExecLine(const std::string& program, const std::vector<std::string>& arguments);
