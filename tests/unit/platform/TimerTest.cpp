/*
 * Checks window timers and the TTimer component against the headless backend's clock, which the
 * tests move by hand with Advance. A due timer posts WM_TIMER to its window, and the form's
 * handler notes the id and the time. Expected ticks are thus exact numbers with no real waiting.
 * Messages are handled when the backend's wake handler processes the queue, and one test swaps
 * that handler out to let ticks wait.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "tests/support/headless/HeadlessApp.h"

namespace {

// A form that records the ids of the WM_TIMER messages it gets and when.
class TimerForm : public TForm {
 public:
  explicit TimerForm(HeadlessBackend& backend) {
    // The message's WParam carries the timer id. The handler holds references to the form and the
    // backend, so both must exist while messages arrive.
    SetMessageHandler(Msg::Timer, [this, &backend](TMessage& m) {
      ticks.push_back({m.WParam, backend.Now()});
    });
  }
  struct Tick {
    std::uintptr_t Id;
    std::uint64_t At;
    friend bool operator==(const Tick&, const Tick&) = default;
  };
  std::vector<Tick> ticks;
};

class TimerTest : public ::testing::Test {
 protected:
  HeadlessApp app;
  // The initializer uses app, so app has to be declared first.
  TimerForm& form = Application().NewForm<TimerForm>(app.Backend());
};

TEST_F(TimerTest, TimerPostsWmTimerWithItsIdEveryInterval) {
  Application().SetTimer(form.Handle(), 7, 100);
  app.Backend().Advance(99);
  EXPECT_TRUE(form.ticks.empty());
  // 99 + 201 reaches 300, so one call spans three periods, and each tick must carry its own due
  // time.
  app.Backend().Advance(201);
  EXPECT_EQ(form.ticks, (std::vector<TimerForm::Tick>{{7, 100}, {7, 200}, {7, 300}}));
}

TEST_F(TimerTest, StartingAnIdAgainReplacesItAndRestartsItsInterval) {
  Application().SetTimer(form.Handle(), 7, 100);
  app.Backend().Advance(80);
  // The restart at 80 moves the tick from 100 to 180. At 160 nothing may have fired, and 20 more
  // reaches 180.
  Application().SetTimer(form.Handle(), 7, 100);
  app.Backend().Advance(80);
  EXPECT_TRUE(form.ticks.empty());
  app.Backend().Advance(20);
  EXPECT_EQ(form.ticks, (std::vector<TimerForm::Tick>{{7, 180}}));
  EXPECT_EQ(app.Backend().ActiveTimers(), 1u);
}

TEST_F(TimerTest, HandlerThatKillsItsTimerGetsItOnce) {
  // This replaces the recording handler of the form. The kill happens while the tick is being
  // handled, and 20000 has room for four periods, so a single tick proves the timer stopped.
  form.SetMessageHandler(Msg::Timer, [&](TMessage& m) {
    Application().KillTimer(form.Handle(), m.WParam);
    form.ticks.push_back({m.WParam, app.Backend().Now()});
  });
  Application().SetTimer(form.Handle(), 1, 5000);
  app.Backend().Advance(20000);
  EXPECT_EQ(form.ticks, (std::vector<TimerForm::Tick>{{1, 5000}}));
  EXPECT_FALSE(Application().HasTimer(form.Handle(), 1));
}

TEST_F(TimerTest, HandleAndHandleMinusOneAreTwoTimersOfOneWindow) {
  THandle h = form.Handle();
  // The window handle itself serves as one id and the number below it as another. The short timer
  // ticks at 10 and is killed, then 4990 more brings the long one to 5000. The last 10000 must add
  // nothing.
  Application().SetTimer(h, h, 5000);
  Application().SetTimer(h, h - 1, 10);
  app.Backend().Advance(10);
  Application().KillTimer(h, h - 1);
  app.Backend().Advance(4990);
  Application().KillTimer(h, h);
  app.Backend().Advance(10000);
  EXPECT_EQ(form.ticks, (std::vector<TimerForm::Tick>{{h - 1, 10}, {h, 5000}}));
}

TEST_F(TimerTest, SameIdOnTwoWindowsAreIndependent) {
  auto& other = Application().NewForm<TimerForm>(app.Backend());
  Application().SetTimer(form.Handle(), 1, 100);
  Application().SetTimer(other.Handle(), 1, 150);
  // Killing id 1 of the first window must not touch id 1 of the second, which ticks once at 150.
  Application().KillTimer(form.Handle(), 1);
  app.Backend().Advance(150);
  EXPECT_TRUE(form.ticks.empty());
  EXPECT_EQ(other.ticks.size(), 1u);
}

TEST_F(TimerTest, UnprocessedTicksDoNotPileUpAndKillDropsTheQueuedOne) {
  Application().SetTimer(form.Handle(), 3, 10);
  // Fire several periods without processing the queue in between.
  app.Backend().SetWakeHandler([] {});
  // Five periods of 10 pass while the wake handler does nothing, so their ticks can only wait or
  // merge.
  app.Backend().Advance(50);
  app.Backend().SetWakeHandler([] { Application().ProcessMessages(); });
  app.Pump();
  EXPECT_EQ(form.ticks.size(), 1u) << "one WM_TIMER at most waits in the queue";

  app.Backend().SetWakeHandler([] {});
  // One more period queues a tick that is still unhandled when the timer is killed.
  app.Backend().Advance(10);
  Application().KillTimer(form.Handle(), 3);
  app.Backend().SetWakeHandler([] { Application().ProcessMessages(); });
  app.Pump();
  EXPECT_EQ(form.ticks.size(), 1u) << "a killed timer's queued tick is dropped";
}

TEST_F(TimerTest, FreeingAWindowStopsItsTimers) {
  Application().SetTimer(form.Handle(), 1, 10);
  // The form reference is dead after this call, so only the backend is asked afterwards.
  Application().FreeForm(form);
  EXPECT_EQ(app.Backend().ActiveTimers(), 0u);
}

TEST_F(TimerTest, TimerComponentFiresWhileEnabledAndRestartsOnNewInterval) {
  TTimer& timer = form.Own<TTimer>();
  // The timer is disabled before its interval is set, and 200000 exceeds that interval, so any
  // tick would show that a disabled timer runs.
  timer.SetEnabled(false);
  timer.SetInterval(120000);
  int fired = 0;
  timer.OnTimer = [&](TComponent* sender) {
    EXPECT_EQ(sender, &timer);
    ++fired;
  };
  app.Backend().Advance(200000);
  EXPECT_EQ(fired, 0);

  timer.SetEnabled(true);
  app.Backend().Advance(120000);
  EXPECT_EQ(fired, 1);
  app.Backend().Advance(60000);
  // Half of the 120000 period has passed. The new interval counts from this moment, so the second
  // tick comes 5000 later and not at the old due time.
  timer.SetInterval(5000);
  app.Backend().Advance(5000);
  EXPECT_EQ(fired, 2);
  timer.SetEnabled(false);
  app.Backend().Advance(60000);
  EXPECT_EQ(fired, 2);
}

}  // namespace
