#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The processes of this user (the real user of the calling process) that run
// on this system; another user's copy of a program is none of its business.

struct TRunningProcess {
  std::uint32_t Id = 0;
  // The file name of the program the process runs, without its folder; empty
  // when nothing tells it (a kernel thread, a process that has ended).
  std::string ExeName;
};

// Every process that runs now, in ascending id order.
std::vector<TRunningProcess> RunningProcesses();

std::uint32_t CurrentProcessId();

// Ends the process at once and does not wait for it. A process that is gone
// or that this user may not end is left alone, silently.
void EndProcess(std::uint32_t id);
