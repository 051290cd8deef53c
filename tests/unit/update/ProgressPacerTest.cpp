#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/DownloadProgress.h"

namespace {

using namespace std::chrono_literals;

struct TReport {
  int AtMs;
  std::uint64_t Received;
  std::uint64_t Total;
};

// Which reports pass, as "received@ms", and the rate of each.
std::vector<std::string> Passed(const std::vector<TReport>& reports) {
  TProgressPacer pacer;
  const TProgressPacer::TClock::time_point start{};
  std::vector<std::string> passed;
  for (const TReport& r : reports) {
    if (const auto p = pacer.Take(r.Received, r.Total, start + std::chrono::milliseconds(r.AtMs))) {
      passed.push_back(std::to_string(p->Received) + "@" + std::to_string(r.AtMs) + " " +
                       std::to_string(static_cast<long>(p->BytesPerSecond)) + "/s");
    }
  }
  return passed;
}

TEST(ProgressPacerTest, PassesTheFirstThenOneEveryQuarterSecondAndTheCompletion) {
  EXPECT_EQ(Passed({{0, 0, 1000},
                    {100, 100, 1000},
                    {249, 200, 1000},
                    {250, 300, 1000},
                    {400, 400, 1000},
                    {450, 1000, 1000},
                    {460, 1000, 1000}}),
            (std::vector<std::string>{"0@0 0/s", "300@250 1200/s", "1000@450 2222/s"}));
}

TEST(ProgressPacerTest, WithoutATotalOnlyTheIntervalCounts) {
  EXPECT_EQ(Passed({{0, 0, 0}, {100, 5000, 0}, {300, 6000, 0}, {400, 9000, 0}}),
            (std::vector<std::string>{"0@0 0/s", "6000@300 20000/s"}));
}

// The rate covers the last two seconds or so: a line that speeds up shows it soon.
TEST(ProgressPacerTest, TheRateFollowsTheLastTwoSeconds) {
  std::vector<TReport> reports;
  std::uint64_t received = 0;
  for (int ms = 0; ms <= 10000; ms += 250) {
    received += ms <= 5000 ? 250 : 2500;  // 1000 B/s, then 10000 B/s
    reports.push_back({ms, received, 0});
  }
  const auto passed = Passed(reports);
  EXPECT_EQ(passed[20], "5250@5000 1000/s");
  EXPECT_EQ(passed.back(), "55250@10000 10000/s");
}

// A redirect starts the count again; the rate does not go negative.
TEST(ProgressPacerTest, ACountThatStartsAgainStartsTheRateAgain) {
  EXPECT_EQ(Passed({{0, 0, 0}, {250, 500, 0}, {500, 0, 100}, {750, 50, 100}}),
            (std::vector<std::string>{"0@0 0/s", "500@250 2000/s", "0@500 0/s", "50@750 200/s"}));
}

}  // namespace
