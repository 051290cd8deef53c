#pragma once

#include <set>
#include <string>

#include "tests/e2e/wine/WinePrefix.h"

// What a Wine prefix holds: every file of drive C (and every empty folder), by path relative to
// drive_c, and every registry key and value ("key" and "key\"name"), as Wine's registry files
// spell them. Taken with the prefix's server ended, so the registry is on disk.
struct PrefixSnapshot {
  std::set<std::string> Files;
  std::set<std::string> Registry;

  static PrefixSnapshot Take(const WinePrefix& prefix);
};

// The entries of `after` that `before` lacks, and those of `before` that `after` lacks,
// each line marked "+" or "-".
std::string Difference(const std::set<std::string>& before, const std::set<std::string>& after);
