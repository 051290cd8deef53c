#pragma once

#include <string>
#include <vector>

// The entries that start programs with the user's session, by name. A name
// is one path component; any other name has no entry and gets none.

struct TAutoStartCommand {
  std::string Program;
  std::vector<std::string> Arguments;
};

// True when an entry of this name exists and the desktop has not turned it
// off, whatever it runs.
bool AutoStartEntryActive(const std::string& name);

// Writes the entry, replacing any entry of that name. Failures are silent.
void WriteAutoStartEntry(const std::string& name, const TAutoStartCommand& command);

// Removes the entry of this name, if there is one. Failures are silent.
void DeleteAutoStartEntry(const std::string& name);
