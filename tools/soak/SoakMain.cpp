// wgqb-soak [--no-reload] [--no-boss-key] [CYCLES] [EVERY]: long use of the launcher, to show
// whether its memory, file descriptors, threads or windows grow.
//
// Starts its own display stack (Xvfb, openbox, xcompmgr, trayer) and demo site, starts the
// launcher with a fresh data folder and logs in, then runs CYCLES (500) cycles of: open the game
// from the server list, the page's reload command, the boss key, back from the tray, close the
// game back to the server list. Every EVERY (25) cycles it prints the launcher's RSS, the PSS of
// its process tree, its file descriptors and threads, and the windows in the X tree; at the end,
// the growth after the first EVERY cycles, which count as warm-up. --no-reload and --no-boss-key
// leave that step out of every cycle, to tell which step some growth comes from. A step that does
// not happen in time ends the run with a message and status 1.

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
  SoakSteps steps;
};

// The options that leave a step out of every cycle.
struct StepOption {
  const char* name;
  bool SoakSteps::*step;
};
constexpr StepOption kStepOptions[] = {{"--no-reload", &SoakSteps::reload},
                                       {"--no-boss-key", &SoakSteps::bossKey}};

std::optional<int> PositiveNumber(const char* text) {
  try {
    std::size_t end = 0;
    const int value = std::stoi(text, &end);
    return end == std::string(text).size() && value > 0 ? std::optional(value) : std::nullopt;
  } catch (const std::logic_error&) {
    return std::nullopt;
  }
}

// Sets the step an option names off; false when the text is no such option.
bool LeaveStepOut(const std::string& text, SoakSteps& steps) {
  for (const StepOption& option : kStepOptions) {
    if (text == option.name) {
      steps.*option.step = false;
      return true;
    }
  }
  return false;
}

std::optional<Arguments> ParseArguments(int argc, char** argv) {
  Arguments arguments;
  int* const slots[] = {&arguments.cycles, &arguments.every};
  std::size_t numbers = 0;
  for (int i = 1; i < argc; ++i) {
    if (LeaveStepOut(argv[i], arguments.steps)) {
      continue;
    }
    const auto value = PositiveNumber(argv[i]);
    if (!value || numbers == std::size(slots)) {
      return std::nullopt;
    }
    *slots[numbers++] = *value;
  }
  return arguments;
}

void Soak(const Arguments& arguments) {
  const auto bin = std::filesystem::canonical("/proc/self/exe").parent_path();
  wgqb::testsupport::DisplayStack stack({.tray = true});
  SoakedLauncher launcher(stack, bin, arguments.steps);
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
    std::fprintf(stderr,
                 "usage: wgqb-soak [--no-reload] [--no-boss-key] [CYCLES] [EVERY]  (positive "
                 "numbers; 500 and 25)\n");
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
