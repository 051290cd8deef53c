/*
 * Reduces the runs of each program to a median and prints the medians, their ratios and a verdict
 * for each target. A program without samples travels on as an empty optional and prints as "-" or
 * "no figure", so missing runs do not count as a pass or a failure. Verdicts use the unrounded
 * medians.
 */
#include "tools/bench/BenchReport.h"

#include <cstdio>
#include <optional>

#include "tools/bench/ProcessMemory.h"

namespace {

std::optional<double> MedianOf(const std::vector<double>& values) {
  if (values.empty()) {
    return std::nullopt;
  }
  return Median(values);
}

std::string Shown(std::optional<double> value) {
  if (!value) {
    return "-";
  }
  char text[32];
  // The choice is made before rounding: 9.96 prints as 10.0, while 10.4 prints as 10.
  std::snprintf(text, sizeof text, *value < 10 ? "%.1f" : "%.0f", *value);
  return text;
}

std::string Ratio(std::optional<double> ours, std::optional<double> theirs) {
  if (!ours || !theirs || *theirs == 0) {
    return "-";
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", *ours / *theirs);
  return text;
}

const char* PeerName(Peer peer) {
  switch (peer) {
    case Peer::kBare:
      return " x bare";
    case Peer::kChromium:
      return " x chromium";
    case Peer::kNone:
      break;
  }
  return "";
}

void PrintTarget(const Target& target, std::optional<double> ours, std::optional<double> bare,
                 std::optional<double> chromium) {
  // A target without a peer is measured against 1.0, which makes the limit itself the bound.
  const std::optional<double> peer = target.against == Peer::kBare       ? bare
                                     : target.against == Peer::kChromium ? chromium
                                                                         : std::optional(1.0);
  std::printf("    target %s %.2f%s: ", target.atLeast ? ">=" : "<=", target.limit,
              PeerName(target.against));
  if (!ours || !peer) {
    std::printf("no figure\n");
    return;
  }
  // With limit 1.5 and a peer median of 200 the bound is 300, and exactly 300 meets it in either
  // direction. Multiplying also gives a verdict for a peer of 0, where Ratio prints "-".
  const double bound = target.limit * *peer;
  const bool met = target.atLeast ? *ours >= bound : *ours <= bound;
  std::printf("%s\n", met ? "met" : "NOT met");
}

}  // namespace

void PrintFigure(const std::string& name, const std::string& unit, const Samples& samples,
                 const std::vector<Target>& targets) {
  const auto ours = MedianOf(samples.launcher);
  const auto bare = MedianOf(samples.bare);
  const auto chromium = MedianOf(samples.chromium);
  std::printf(
      "%s (%s; runs %zu/%zu/%zu): launcher %s, bare %s, chromium %s; launcher/bare %s, "
      "launcher/chromium %s\n",
      name.c_str(), unit.c_str(), samples.launcher.size(), samples.bare.size(),
      samples.chromium.size(), Shown(ours).c_str(), Shown(bare).c_str(), Shown(chromium).c_str(),
      Ratio(ours, bare).c_str(), Ratio(ours, chromium).c_str());
  for (const Target& target : targets) {
    PrintTarget(target, ours, bare, chromium);
  }
}

// Entries are printed in the order given, so the list has to arrive sorted with the busiest first.
void PrintBusiest(const std::string& what, const std::vector<ThreadWakeups>& busiest,
                  std::size_t count) {
  std::printf("  %s:", what.c_str());
  for (std::size_t i = 0; i < busiest.size() && i < count; ++i) {
    // The comma appears only if another entry follows within both the list and count.
    std::printf(" %s %.1f/s%s", busiest[i].name.c_str(), busiest[i].perSecond,
                i + 1 < busiest.size() && i + 1 < count ? "," : "");
  }
  std::printf("\n");
}
