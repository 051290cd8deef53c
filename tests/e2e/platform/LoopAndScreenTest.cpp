/*
 * Exercises the application's loop, the backend's wakes and the screen metrics on top of the GTK
 * main loop. The first test enters Run and lets a worker thread set off a chain of messages that
 * ends it. The second builds a new TGtkBackend in each round and wakes it from a worker while the
 * main thread iterates the default context. The third compares the work area, taskbar and cursor
 * position with what the X screen shows.
 */
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/platform/GtkBackendFixture.h"

namespace input = wgqb::testsupport::input;

namespace {

// The GTK main loop carries the application's loop: messages posted from a
// worker wake it, a synchronous call runs on the GUI thread, timers fire, and
// Terminate ends Run.
TEST_F(GtkBackendTest, RunServesWorkersAndTimersUntilTerminated) {
  auto& form =
      Application().CreateForm<TPlainForm>("loop", TRect{100, 100, 300, 200}, RGBColor(0, 255, 0));
  const THandle handle = form.Handle();
  std::vector<std::string> log;
  std::thread::id syncThread;
  // This handler starts the timer and the timer's handler ends the loop, so the log can only fill
  // in that order.
  form.SetMessageHandler(Msg::User + 1, [&](TMessage& message) {
    log.push_back("posted " + std::to_string(message.WParam));
    Application().SetTimer(handle, handle, 50);
  });
  form.SetMessageHandler(Msg::Timer, [&](TMessage& message) {
    // The timer is killed before anything else, as it would otherwise repeat every 50 ms and could
    // log a second entry.
    Application().KillTimer(handle, message.WParam);
    log.push_back("timer " + std::to_string(message.WParam == handle));
    Application().Terminate();
  });
  std::thread worker([&] {
    // Gives the main thread time to enter Run, so that the calls below have to wake a loop that is
    // already waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Application().Synchronize([&] { syncThread = std::this_thread::get_id(); });
    Application().PostMessage(handle, Msg::User + 1, 7, 0);
  });
  // Ends a loop that would otherwise hang the test.
  const guint watchdog = g_timeout_add_seconds(
      20,
      +[](gpointer) -> gboolean {
        ADD_FAILURE() << "the loop was not terminated";
        Application().Terminate();
        return G_SOURCE_REMOVE;
      },
      nullptr);

  Application().Run();
  worker.join();
  // Left in the default context, the timeout would fire during a later test of the same process
  // and fail it.
  g_source_remove(watchdog);

  EXPECT_EQ(syncThread, std::this_thread::get_id());
  EXPECT_EQ(log, (std::vector<std::string>{"posted 7", "timer 1"}));
}

// Wakes race with the loop serving them; whatever the interleaving, each
// wake is served, and a backend that goes leaves nothing behind in the loop.
TEST_F(GtkBackendTest, WakesFromAWorkerAreAllServedAndTheBackendGoesCleanly) {
  // Makes any GLib warning or critical message abort the process, so misuse of a source cannot
  // pass unnoticed. The earlier mask is put back at the end of the test.
  const GLogLevelFlags fatal = g_log_set_always_fatal(
      static_cast<GLogLevelFlags>(G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
  for (int round = 0; round < 50; ++round) {
    auto backend = std::make_unique<TGtkBackend>();
    std::atomic<int> served = 0;
    backend->SetWakeHandler([&] { ++served; });
    std::atomic<bool> done = false;
    std::thread worker([&] {
      for (int i = 0; i < 2000; ++i) {
        backend->Wake();
      }
      done = true;
    });
    // Iterating with FALSE does not block, so done is checked again after each pass; the second
    // condition drains what is still pending once the worker has finished.
    while (!done || g_main_context_pending(nullptr)) {
      g_main_context_iteration(nullptr, FALSE);
    }
    worker.join();
    // With the worker gone, this wake has to rouse the loop by itself: TRUE blocks until something
    // is dispatched.
    backend->Wake();
    g_main_context_iteration(nullptr, TRUE);
    EXPECT_GT(served, 0);
    const int before = served;
    // Leaves a wake outstanding while the backend is destroyed. The handler holds a reference to
    // served, a local of this round, so a late call would reach a variable that is gone.
    backend->Wake();
    backend.reset();
    Settle(std::chrono::milliseconds(1));
    EXPECT_EQ(served, before) << "a wake served after its backend went";
  }
  g_log_set_always_fatal(fatal);
}

TEST_F(GtkBackendTest, ScreenWorkAreaAndTaskbarFollowThePanelAndTheCursorIsWhereThePointerIs) {
  EXPECT_EQ(Application().ScreenRect(), (TRect{0, 0, 1366, 768}));
  Stack().StartTray();
  const auto area = Screen().WorkArea();
  ASSERT_LT(area.height, 768);
  EXPECT_TRUE(WaitFor([&] {
    // TRect holds edges rather than a size; the height can stand as the bottom edge because the
    // area starts at y = 0. The taskbar is then the strip from there down to 768.
    return Application().WorkArea() == TRect{0, 0, 1366, area.height};
  })) << Application().WorkArea().Bottom;
  EXPECT_EQ(Application().TaskbarRect(), (TRect{0, area.height, 1366, 768}));
  Stack().StopTray();
  EXPECT_TRUE(WaitFor([&] { return Application().TaskbarRect().IsEmpty(); }));

  input::MovePointer(321, 123);
  EXPECT_TRUE(WaitFor([&] { return Application().CursorPos() == TPoint{321, 123}; }));
}

}  // namespace
