#pragma once

// What a process tree costs the machine while nothing happens: how often its threads wake up and
// how much CPU time they take, read from /proc before and after a quiet window.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

struct ThreadWakeups {
  std::string name;  // "process/thread", the names from comm
  double perSecond = 0;
};

struct IdleCost {
  // Voluntary and involuntary context switches of every thread of every process of the tree.
  double wakeupsPerSecond = 0;
  // User and system time of the tree, in percent of one core.
  double cpuPercent = 0;
  // The threads (summed by name) that woke most, most first.
  std::vector<ThreadWakeups> busiest;
};

IdleCost MeasureIdle(pid_t root, std::chrono::seconds window);
