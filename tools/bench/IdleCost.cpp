/*
 * Measures an idle process tree by taking two snapshots of /proc counters, one on each side of a
 * sleep, and dividing their growth by the length of the window. Take gathers context switches by
 * thread and CPU ticks by process; MeasureIdle subtracts, sums and sorts them. Processes come and
 * go while /proc is read, so a file that cannot be opened counts as empty or zero.
 */
#include "tools/bench/IdleCost.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

#include "tools/bench/ProcessMemory.h"

namespace {

namespace fs = std::filesystem;

struct ThreadCount {
  std::string name;
  long switches = 0;
};

// Threads by id, and CPU clock ticks by process id (a process's ticks include its ended threads).
struct Snapshot {
  std::map<pid_t, ThreadCount> threads;
  std::map<pid_t, long> ticks;
};

std::string FirstLine(const fs::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

long Switches(const fs::path& status) {
  std::ifstream file(status);
  std::string line;
  long switches = 0;
  while (std::getline(file, line)) {
    // Matches both the voluntary_ctxt_switches and the nonvoluntary_ctxt_switches line, and adds
    // them up.
    if (line.find("ctxt_switches:") != std::string::npos) {
      switches += std::stol(line.substr(line.find(':') + 1));
    }
  }
  return switches;
}

// utime + stime: the 14th and 15th fields of stat, the 12th and 13th after the command's ')'.
long CpuTicks(const fs::path& stat) {
  std::ifstream file(stat);
  const std::string content{std::istreambuf_iterator<char>(file), {}};
  // The last ')' is the one to look for, since the command name may itself hold spaces and
  // parentheses.
  const auto close = content.rfind(')');
  if (close == std::string::npos) {
    return 0;
  }
  // Skips ") ", so index 0 is the process state, and indexes 11 and 12 are utime and stime.
  std::istringstream fields(content.substr(close + 2));
  std::string field;
  long ticks = 0;
  for (int index = 0; index < 13 && fields >> field; ++index) {
    if (index >= 11) {
      ticks += std::stol(field);
    }
  }
  return ticks;
}

Snapshot Take(pid_t root) {
  Snapshot snapshot;
  for (pid_t pid : ProcessTree(root)) {
    const fs::path process = "/proc/" + std::to_string(pid);
    const std::string processName = FirstLine(process / "comm");
    snapshot.ticks[pid] = CpuTicks(process / "stat");
    std::error_code error;
    // For a process that has just ended, the error code turns the listing into an empty one
    // instead of an exception.
    for (const auto& task : fs::directory_iterator(process / "task", error)) {
      const pid_t tid = std::stoi(task.path().filename());
      snapshot.threads[tid] = {processName + "/" + FirstLine(task.path() / "comm"),
                               Switches(task.path() / "status")};
    }
  }
  return snapshot;
}

// What grew from before to after; a process or thread that is new counts from zero.
template <class Value, class Amount>
long Growth(const std::map<pid_t, Value>& before, pid_t id, long after, Amount amount) {
  const auto earlier = before.find(id);
  // 120 before and 150 after give 30; an id seen only after, with 40, gives 40.
  return after - (earlier == before.end() ? 0 : amount(earlier->second));
}

}  // namespace

IdleCost MeasureIdle(pid_t root, std::chrono::seconds window) {
  const Snapshot before = Take(root);
  std::this_thread::sleep_for(window);
  const Snapshot after = Take(root);
  // The divisor of every rate below, so the window must be longer than zero.
  const double seconds = static_cast<double>(window.count());

  IdleCost cost;
  std::map<std::string, long> byName;
  // Goes by the later snapshot: a thread that ended within the window adds no wake-ups, while its
  // CPU time is still in the ticks of its process.
  for (const auto& [tid, thread] : after.threads) {
    const long woke = Growth(before.threads, tid, thread.switches,
                             [](const ThreadCount& t) { return t.switches; });
    byName[thread.name] += woke;
    cost.wakeupsPerSecond += static_cast<double>(woke) / seconds;
  }
  long ticks = 0;
  for (const auto& [pid, processTicks] : after.ticks) {
    ticks += Growth(before.ticks, pid, processTicks, [](long t) { return t; });
  }
  // At 100 ticks a second, 30 ticks over 30 s are 0.3 s of CPU time, or 1 percent of a core.
  cost.cpuPercent =
      100.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  for (const auto& [name, woke] : byName) {
    cost.busiest.push_back({name, static_cast<double>(woke) / seconds});
  }
  std::sort(
      cost.busiest.begin(), cost.busiest.end(),
      [](const ThreadWakeups& a, const ThreadWakeups& b) { return a.perSecond > b.perSecond; });
  return cost;
}
