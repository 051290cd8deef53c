/*
 * Runs the popup scheduler against scripted services and compares a log of waits, fetches and
 * windows with the expected order. A fixture test fills the queues of feeds and full-screen
 * answers, calls Start, then RunUntilStopped, which pumps the GUI thread, stops the manager and
 * returns the log. The fake windows write shown ids to the ini file that the manager is given, so
 * one round affects the next. The last test keeps the launcher's own wait instead of a scripted
 * one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/IniFile.h"
#include "platform/Application.h"
#include "popup/PopupHistory.h"
#include "popup/uPopupManager.h"
#include "tests/support/headless/HeadlessApp.h"

namespace {

using std::chrono::milliseconds;

// Builds one item per id with all fields derived from it: 5 gives a URL ending in /5, the id 5 and
// the delay 5000.
std::string Feed(std::initializer_list<int> ids) {
  std::string items;
  for (const int id : ids) {
    const std::string n = std::to_string(id);
    items += "<item><url>http://site/" + n + "</url><id>" + n + "</id><delay>" + n +
             "000</delay></item>";
  }
  return "<popups><list>" + items + "</list></popups>";
}

// Drives the scheduler with scripted waits and feeds; its popup windows
// record what they are asked and, like the real one, record the id as shown.
class PopupManagerTest : public testing::Test {
 protected:
  class FakeWindow : public IPopupWindow {
   public:
    explicit FakeWindow(PopupManagerTest& test) : test_(test) {}
    // Logging the destruction shows when the manager lets go of a window, in particular that the
    // old one goes before the next is shown.
    ~FakeWindow() override { test_.Record("free " + std::to_string(id_)); }
    void InitPopupParam(const std::string& url, std::int32_t id, std::int32_t delay, std::int32_t,
                        std::int32_t) override {
      EXPECT_TRUE(Application().OnGuiThread());
      id_ = id;
      test_.Record("show " + url + " " + std::to_string(delay));
      // Appends the id to the stored history, which lets a later round skip it: once 5 has been
      // shown, the same feed yields 6.
      TIniFile(test_.ini_)
          .WriteString(PopupHistorySection, PopupHistoryKey,
                       AppendToPopupHistory(ReadPopupHistory(test_.ini_), id));
    }

   private:
    PopupManagerTest& test_;
    std::int32_t id_ = 0;
  };

  // A history left by an earlier run would hide popups from this one, so the file is removed
  // before and after each test.
  PopupManagerTest() { std::filesystem::remove(ini_); }
  ~PopupManagerTest() override { std::filesystem::remove(ini_); }

  // The first `timedOutWaits` waits run out at once; the next one lasts
  // until the scheduler is stopped.
  void Start(int timedOutWaits) {
    timedOutWaits_ = timedOutWaits;
    TPopupServices services{
        .Fetch =
            [this](const std::string& url) {
              EXPECT_EQ(url, "http://site/feed.xml");
              Record("fetch");
              // Each fetch uses up one feed, and front() on an empty deque is undefined, so a test
              // must queue a feed for every fetch it lets happen.
              std::optional<std::string> body = feeds_.front();
              feeds_.pop_front();
              return body;
            },
        .Now = [] { return TLocalDateTime{2024, 5, 17, 12, 0, 0}; },
        .IsForegroundFullScreen =
            [this] {
              // Answers are used up in the same way. The first test queues two for its five
              // fetches, since two of its rounds have a popup to show.
              const bool fullScreen = fullScreen_.front();
              fullScreen_.pop_front();
              return fullScreen;
            },
        .NewPopupWindow = [this] { return std::make_unique<FakeWindow>(*this); },
        .Wait =
            [this](TStopEvent& event, milliseconds timeout) {
              Record("wait " + std::to_string(timeout.count()));
              // With Start(2) the counter is seen as 2, 1, 0: two waits time out at once and the
              // third goes on to block below.
              if (timedOutWaits_-- > 0) {
                return false;
              }
              // The 30 seconds bound a run in which the stop never arrives; Terminate is expected
              // to end the wait long before.
              return event.WaitFor(std::chrono::seconds(30));
            },
    };
    manager_ = TThread::Create<TPopupManager>("http://site/feed.xml", ini_, std::move(services));
  }

  // Runs the GUI thread until the scheduler waits for good, stops it and
  // waits for it to free itself.
  std::vector<std::string> RunUntilStopped(std::size_t entriesBeforeStop) {
    // Windows are set up on the GUI thread, so the log can't reach this length unless that thread
    // is pumped meanwhile.
    EXPECT_TRUE(app.Backend().PumpUntil([&] { return Log().size() >= entriesBeforeStop; }));
    manager_.lock()->Terminate();
    // manager_ is a weak pointer, so its expiry means the thread object is gone. The log is read
    // after that, because it must include the release of the last window.
    EXPECT_TRUE(app.Backend().PumpUntil([&] { return manager_.expired(); }));
    return Log();
  }

  // The scheduler and the GUI thread both add entries, hence the lock.
  void Record(const std::string& entry) {
    std::lock_guard lock(mutex_);
    log_.push_back(entry);
  }

  std::vector<std::string> Log() {
    std::lock_guard lock(mutex_);
    return log_;
  }

  HeadlessApp app;
  std::deque<std::optional<std::string>> feeds_;
  std::deque<bool> fullScreen_;

 private:
  const std::string ini_ = testing::TempDir() + "popup-manager-lander.ini";
  int timedOutWaits_ = 0;
  std::mutex mutex_;
  std::vector<std::string> log_;
  std::weak_ptr<TPopupManager> manager_;
};

TEST_F(PopupManagerTest, WaitsFetchesAndShowsOneWindowAtATime) {
  // Start(5) lets five waits time out and the sixth last until the stop. Rounds two and three
  // bring no usable feed, so window 5 stays up until round four, where 5 is already in the history
  // and 6 takes its place.
  feeds_ = {Feed({5, 6}), std::nullopt, "<broken", Feed({5, 6}), Feed({5, 6})};
  fullScreen_ = {false, false};
  Start(5);
  const std::vector<std::string> expected = {"wait 5000",
                                             "fetch",
                                             "show http://site/5 5000",
                                             "wait 50000",
                                             "fetch",  // the transfer fails
                                             "wait 50000",
                                             "fetch",  // the feed is no XML
                                             "wait 50000",
                                             "fetch",
                                             "free 5",
                                             "show http://site/6 6000",
                                             "wait 50000",
                                             "fetch",  // everything has been shown
                                             "wait 50000",
                                             "free 6"};
  // The last entry, "free 6", is written after the stop, so the pump waits for one entry fewer.
  EXPECT_EQ(RunUntilStopped(expected.size() - 1), expected);
}

TEST_F(PopupManagerTest, AFullScreenWindowKeepsTheAnnouncementForTheNextFetch) {
  feeds_ = {Feed({5}), Feed({5})};
  // The popup held back by the first answer never reaches the history, so the same feed shows it
  // in round two.
  fullScreen_ = {true, false};
  Start(2);
  const std::vector<std::string> expected = {
      "wait 5000",  "fetch", "wait 50000", "fetch", "show http://site/5 5000",
      "wait 50000", "free 5"};
  EXPECT_EQ(RunUntilStopped(expected.size() - 1), expected);
}

TEST_F(PopupManagerTest, AStopDuringTheFirstWaitEndsItWithoutAFetch) {
  Start(0);
  EXPECT_EQ(RunUntilStopped(1), std::vector<std::string>{"wait 5000"});
}

TEST(PopupManager, TheLauncherWaitEndsAtOnceWhenStopped) {
  HeadlessApp app;
  bool fetched = false;
  TPopupServices services = TPopupServices::Launcher(nullptr);
  // The launcher's Wait stays in place, while the fetch is swapped for a flag so that no network
  // is needed.
  services.Fetch = [&](const std::string&) {
    fetched = true;
    return std::nullopt;
  };
  const auto started = std::chrono::steady_clock::now();
  std::weak_ptr<TPopupManager> manager =
      TThread::Create<TPopupManager>("http://127.0.0.1:9/feed", "", std::move(services));
  manager.lock()->Terminate();
  EXPECT_TRUE(app.Backend().PumpUntil([&] { return manager.expired(); }));
  // Two seconds is well below the first wait of 5000 ms, so a wait that ignored the stop would
  // fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_FALSE(fetched);
}

}  // namespace
