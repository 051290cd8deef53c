#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The reading rules of INI files as cases, run against every implementation
// of TIniFile: a file's bytes, the value asked for and what comes back.

struct ReadCase {
  const char* name;
  std::string file;
  std::string section;
  std::string key;
  std::string expected;
};

struct IntegerCase {
  const char* name;
  std::optional<std::string> value;  // nullopt: key missing
  int defaultValue;
  int expected;
};

void PrintTo(const ReadCase& c, std::ostream* out);
void PrintTo(const IntegerCase& c, std::ostream* out);

// Strings are read with the default "default".
std::vector<ReadCase> IniReadCases();
// Each value is the key N of section [C].
std::vector<IntegerCase> IniIntegerCases();
