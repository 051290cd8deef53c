#pragma once

// Memory of a process and everything it started, read from /proc, and the median used to report
// figures of several runs.

#include <sys/types.h>

#include <algorithm>
#include <utility>
#include <vector>

// The process and its descendants.
std::vector<pid_t> ProcessTree(pid_t root);

// Summed Rss and Pss of the tree, in KiB.
std::pair<long, long> TreeMemory(pid_t root);

template <class T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
