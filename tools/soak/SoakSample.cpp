/*
 * Gathers the launcher's figures from /proc, its process tree's memory and the X tree into one
 * sample, and prints samples as table rows with a closing growth line. The header and the rows use
 * the same column widths, so a change to one format string needs the same change in the other.
 */
#include "tools/soak/SoakSample.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/bench/ProcessMemory.h"

namespace {

namespace fs = std::filesystem;

// A "Name:   value" line of /proc/PID/status, as a number.
long StatusField(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(name + ":")) {
      // The number's parse skips the blanks after the colon and stops at a unit: "VmRSS:   1234
      // kB" gives 1234.
      return std::stol(line.substr(name.size() + 1));
    }
  }
  // Also reached when the status file cannot be opened, as when the process has ended.
  return 0;
}

int OpenFileDescriptors(pid_t pid) {
  const fs::path folder = "/proc/" + std::to_string(pid) + "/fd";
  return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

double Mib(long kib) {
  return static_cast<double>(kib) / 1024;
}

}  // namespace

SoakSample TakeSample(int cycle, double seconds, pid_t launcher,
                      const wgqb::testsupport::ScreenProbe& screen) {
  return {.cycle = cycle,
          .seconds = seconds,
          .rssKib = StatusField(launcher, "VmRSS"),
          .pssKib = TreeMemory(launcher).second,
          .fds = OpenFileDescriptors(launcher),
          .threads = static_cast<int>(StatusField(launcher, "Threads")),
          .windows = screen.WindowCount()};
}

void PrintSampleHeader() {
  std::printf("%7s %9s %9s %6s %8s %10s %9s\n", "cycle", "RSS MiB", "PSS MiB", "fds", "threads",
              "X windows", "seconds");
}

void PrintSample(const SoakSample& sample) {
  std::printf("%7d %9.1f %9.1f %6d %8d %10zu %9.0f\n", sample.cycle, Mib(sample.rssKib),
              Mib(sample.pssKib), sample.fds, sample.threads, sample.windows, sample.seconds);
  std::fflush(stdout);
}

void PrintGrowth(const std::vector<SoakSample>& samples) {
  // samples[0] precedes the first cycle and samples[1] ends the warm-up. With just those two,
  // first and last would be the same sample and the division by their cycle distance would be by
  // zero.
  if (samples.size() < 3) {
    std::printf("growth: too few samples (run more cycles than one sampling interval)\n");
    return;
  }
  const SoakSample& first = samples[1];
  const SoakSample& last = samples.back();
  // Growth leaves the warm-up out, but the time per cycle does not: with samples from 0 to 500
  // every 25, RSS growth is divided by 475 and the seconds by 500.
  std::printf(
      "growth from cycle %d to cycle %d: RSS %+.1f MiB (%+.1f KiB a cycle), PSS %+.1f MiB, "
      "fds %+d, threads %+d, X windows %+ld; %.1f s per cycle\n",
      first.cycle, last.cycle, Mib(last.rssKib - first.rssKib),
      static_cast<double>(last.rssKib - first.rssKib) / (last.cycle - first.cycle),
      Mib(last.pssKib - first.pssKib), last.fds - first.fds, last.threads - first.threads,
      static_cast<long>(last.windows) - static_cast<long>(first.windows),
      (last.seconds - samples.front().seconds) / (last.cycle - samples.front().cycle));
}
