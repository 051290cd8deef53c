#pragma once

// The figures of the launcher that long use would make grow, taken between cycles.

#include <sys/types.h>

#include <cstddef>
#include <vector>

#include "tests/support/DisplayStackScreen.h"

struct SoakSample {
  int cycle = 0;
  double seconds = 0;  // since the first cycle began
  long rssKib = 0;     // the launcher process alone
  long pssKib = 0;     // summed over the launcher and the web engine processes it started
  int fds = 0;
  int threads = 0;
  std::size_t windows = 0;  // every window in the X tree
};

SoakSample TakeSample(int cycle, double seconds, pid_t launcher,
                      const wgqb::testsupport::ScreenProbe& screen);

void PrintSampleHeader();
void PrintSample(const SoakSample& sample);
// The growth from the first sample after the warm-up (samples[1]) to the last one.
void PrintGrowth(const std::vector<SoakSample>& samples);
