#pragma once

#include <string>
#include <vector>

// The program's argument list, recorded once by the program entry.
// ParamStr(0) is the program path, ParamStr(1) the first argument; an index
// out of range gives "".
void SetCommandLine(std::vector<std::string> arguments);
int ParamCount();
std::string ParamStr(int index);
