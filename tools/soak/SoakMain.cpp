// wgqb-soak [CYCLES] [EVERY]: long use of the launcher, to show whether its memory, file
// descriptors, threads or windows grow.
//
// Starts its own display stack (Xvfb, openbox, xcompmgr, trayer) and demo site, starts the
// launcher with a fresh data folder and logs in, then runs CYCLES (500) cycles of: open the game
// from the server list, the page's reload command, the boss key, back from the tray, close the
// game back to the server list. Every EVERY (25) cycles it prints the launcher's RSS, the PSS of
// its process tree, its file descriptors and threads, and the windows in the X tree; at the end,
// the growth after the first EVERY cycles, which count as warm-up. A step that does not happen in
// time ends the run with a message and status 1.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/DisplayStack.h"
#include "tools/soak/SoakSample.h"
#include "tools/soak/SoakedLauncher.h"

namespace {

struct Arguments {
  int cycles = 500;
  int every = 25;
};

std::optional<int> PositiveNumber(const char* text) {
  try {
    std::size_t end = 0;
    const int value = std::stoi(text, &end);
    return end == std::string(text).size() && value > 0 ? std::optional(value) : std::nullopt;
  } catch (const std::logic_error&) {
    return std::nullopt;
  }
}

std::optional<Arguments> ParseArguments(int argc, char** argv) {
  Arguments arguments;
  int* const slots[] = {&arguments.cycles, &arguments.every};
  if (argc > 3) {
    return std::nullopt;
  }
  for (int i = 1; i < argc; ++i) {
    const auto value = PositiveNumber(argv[i]);
    if (!value) {
      return std::nullopt;
    }
    *slots[i - 1] = *value;
  }
  return arguments;
}

void Soak(const Arguments& arguments) {
  const auto bin = std::filesystem::canonical("/proc/self/exe").parent_path();
  wgqb::testsupport::DisplayStack stack({.tray = true});
  SoakedLauncher launcher(stack, bin);
  launcher.LogIn();
  std::printf("%d cycles, a sample every %d; the first %d cycles are warm-up\n", arguments.cycles,
              arguments.every, arguments.every);
  PrintSampleHeader();
  const auto begin = std::chrono::steady_clock::now();
  const auto sample = [&](int cycle) {
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - begin;
    return TakeSample(cycle, seconds.count(), launcher.Pid(), stack.Screen());
  };
  std::vector<SoakSample> samples{sample(0)};
  PrintSample(samples.back());
  for (int cycle = 1; cycle <= arguments.cycles; ++cycle) {
    launcher.Cycle(cycle);
    if (cycle % arguments.every == 0 || cycle == arguments.cycles) {
      samples.push_back(sample(cycle));
      PrintSample(samples.back());
    }
  }
  PrintGrowth(samples);
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = ParseArguments(argc, argv);
  if (!arguments) {
    std::fprintf(stderr, "usage: wgqb-soak [CYCLES] [EVERY]  (positive numbers; 500 and 25)\n");
    return 2;
  }
  try {
    Soak(*arguments);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "wgqb-soak: %s\n", error.what());
    return 1;
  }
}
