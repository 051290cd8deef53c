#pragma once

// The figures of several runs of the launcher, the least program doing the same ("bare") and
// chromium, printed side by side as medians, with the ratios of the launcher to each and the
// targets it must meet.

#include <string>
#include <vector>

#include "tools/bench/IdleCost.h"

struct Samples {
  std::vector<double> launcher;
  std::vector<double> bare;
  std::vector<double> chromium;
};

enum class Peer { kBare, kChromium, kNone };

struct Target {
  Peer against;  // kNone: limit is the launcher's own figure
  double limit;
  bool atLeast = false;  // the launcher must reach limit (times the peer) instead of staying under
};

void PrintFigure(const std::string& name, const std::string& unit, const Samples& samples,
                 const std::vector<Target>& targets = {});

// The threads that woke most in one measurement, at most count of them.
void PrintBusiest(const std::string& what, const std::vector<ThreadWakeups>& busiest,
                  std::size_t count);
