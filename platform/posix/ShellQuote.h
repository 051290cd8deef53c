#pragma once

#include <string>

// Text quoted for sh so that it stands for itself, whatever it holds.
std::string ShellQuote(const std::string& text);
