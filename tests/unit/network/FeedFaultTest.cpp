/*
 * Runs one popup scheduler for each fault and one for a healthy feed, side by side, and checks
 * that each fetch ends within kBound and that only the healthy one makes a popup. The schedulers
 * get a Wait of the test's own, whose first two calls mark the start and the end of the fetch. The
 * test pumps the GUI loop until all rows have fetched, ends the schedulers, pumps until they are
 * gone, and only then reads the results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "popup/uPopupManager.h"
#include "tests/support/headless/HeadlessApp.h"
#include "tests/unit/core/TestHome.h"
#include "tests/unit/network/FaultySite.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// The scheduler's fetch has limits of its own, not shortened here: a
// connection within 15 s and data at least every 10 s.
constexpr auto kBound = 15s + 10s + 2s;
// Shorter than the 10 s data limit, so no single pause counts as a stall, yet at one byte per
// pause the 101 bytes of kFeed would take about five minutes.
constexpr auto kTricklePause = 3s;

const std::string kFeed =
    "<popups><list><item><url>https://www.example.com/notice/1.html</url><id>1</id></item>"
    "</list></popups>";

class TUnseenWindow : public IPopupWindow {
 public:
  void InitPopupParam(const std::string&, std::int32_t, std::int32_t, std::int32_t,
                      std::int32_t) override {}
};

// One scheduler of the running launcher that fetches at once from a site of
// its own, and records when its fetch ended and whether it made a popup.
struct TFeedRow {
  TFeedRow(const TFaultRow& row, const std::string& feed, const TCertificateFiles& certificate)
      : Name(row.Name), Fault(row.Fault), Site(row.Fault, feed, kTricklePause, certificate) {}

  void Start(const std::string& historyFile) {
    TPopupServices services = TPopupServices::Launcher([this] {
      PopupMade = true;
      return std::make_unique<TUnseenWindow>();
    });
    // The first call returns false at once, as if the wait had passed without a stop, so the fetch
    // starts now. The next call comes after the fetch; it notes the time and then rests on the
    // stop event.
    services.Wait = [this, first = true](TStopEvent& stop, std::chrono::milliseconds) mutable {
      if (std::exchange(first, false)) {
        Started = TClock::now();
        return false;
      }
      Took = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - Started);
      // Set after Took, so a thread that sees this flag true also sees the finished time.
      Fetched = true;
      return stop.WaitFor(1min);
    };
    Scheduler = TThread::Create<TPopupManager>(Site.Url(), historyFile, std::move(services));
  }

  const std::string Name;
  const TNetworkFault Fault;
  TFaultySite Site;
  // Declared after Site and so destroyed before it, which joins the watching thread while the site
  // still exists.
  const TSiteDeadline Deadline{Site, kBound + 1s};
  TClock::time_point Started;
  std::chrono::milliseconds Took{};
  std::atomic<bool> Fetched = false;
  std::atomic<bool> PopupMade = false;
  std::weak_ptr<TPopupManager> Scheduler;
};

// The rows run side by side, each against the real fetch of the launcher.
TEST(FeedFaultTest, AFaultyFeedShowsNothingAndEndsItsFetchInTime) {
  TestHome home;
  HeadlessApp app;
  const TCertificateFiles certificate = MakeUnvouchedCertificate(home.Root());
  // The padding sits in an XML comment, so the feed stays well formed and only its size can be at
  // fault.
  const std::string oversized = kFeed + "<!--" + std::string(1024 * 1024, 'x') + "-->";
  // A deque builds its rows in place and does not move them when it grows at the end; the
  // callbacks and the deadline hold on to their addresses.
  std::deque<TFeedRow> rows;
  rows.emplace_back(TFaultRow{"served whole", TNetworkFault::None}, kFeed, certificate);
  for (const TFaultRow& row : kFaultRows) {
    rows.emplace_back(row, row.Fault == TNetworkFault::Oversized ? oversized : kFeed, certificate);
  }
  const auto all = [&rows](auto test) { return std::all_of(rows.begin(), rows.end(), test); };

  for (TFeedRow& row : rows) {
    row.Start((home.Root() / "lander.ini").string());
  }
  // 27 s + 5 s = 32 s, which leaves room for the 28 s deadlines to cut off a hung row and let it
  // report.
  const auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(kBound + 5s);
  EXPECT_TRUE(
      app.Backend().PumpUntil([&] { return all([](auto& row) { return row.Fetched.load(); }); },
                              static_cast<int>(waitMs.count())));
  for (TFeedRow& row : rows) {
    if (const auto scheduler = row.Scheduler.lock()) {
      scheduler->Terminate();
    }
  }
  // The schedulers' callbacks point into the rows, so they must be gone before the rows are.
  EXPECT_TRUE(app.Backend().PumpUntil(
      [&] { return all([](auto& row) { return row.Scheduler.expired(); }); }));

  for (const TFeedRow& row : rows) {
    SCOPED_TRACE(row.Name);
    ASSERT_TRUE(row.Fetched) << "the fetch never ended";
    ReportRowTime("announcement feed", row.Name, row.Took);
    EXPECT_LE(row.Took, kBound);
    EXPECT_EQ(row.PopupMade, row.Fault == TNetworkFault::None);
  }
}

}  // namespace
