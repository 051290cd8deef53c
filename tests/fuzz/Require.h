#pragma once

#include <cstdlib>

// A harness's check: a broken rule ends the run as a finding.
inline void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}
