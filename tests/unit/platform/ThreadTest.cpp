/*
 * Checks the life of a TThread: start through Create, calls into the GUI thread, the end of the
 * body, and release. The worker reports progress through an atomic stage: 1 on entry, 2 inside the
 * synchronous call, 3 at the end of the body, 100 on destruction. Create hands back a weak
 * pointer, so the tests can see whether the thread object still exists. Threads not freeing
 * themselves are marked with SetFreeOnTerminate once they have finished.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/Application.h"
#include "platform/Thread.h"
#include "tests/support/headless/HeadlessApp.h"

namespace {

// Runs a step on the GUI thread through the synchronous call, then ends.
class SyncThread : public TThread {
 public:
  SyncThread(std::atomic<int>& stage, std::thread::id& guiRanOn, bool freeItself)
      : stage_(stage), guiRanOn_(guiRanOn), freeItself_(freeItself) {}
  // The stage lives in the test, not in this object, so the value 100 can still be read after the
  // object is gone. The referenced variables must therefore outlive the thread.
  ~SyncThread() override { stage_ = 100; }

 protected:
  void Execute() override {
    SetFreeOnTerminate(freeItself_);
    stage_ = 1;
    // The worker blocks here until the GUI thread has run the closure, so stage 2 always comes
    // before stage 3.
    Synchronize([this] {
      guiRanOn_ = std::this_thread::get_id();
      stage_ = 2;
    });
    stage_ = 3;
  }

 private:
  std::atomic<int>& stage_;
  std::thread::id& guiRanOn_;
  bool freeItself_;
};

class ThrowingThread : public TThread {
 protected:
  void Execute() override { throw std::runtime_error("fails"); }
};

class WaitingThread : public TThread {
 protected:
  void Execute() override {
    while (!Terminated()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

class ThreadTest : public ::testing::Test {
 protected:
  HeadlessApp app;
};

TEST_F(ThreadTest, SynchronizeRunsOnTheGuiThreadWhileTheWorkerWaits) {
  std::atomic<int> stage = 0;
  std::thread::id guiRanOn;
  std::weak_ptr<SyncThread> thread = TThread::Create<SyncThread>(stage, guiRanOn, true);

  // The worker cannot pass its synchronous call until the GUI thread pumps.
  for (int i = 0; i < 500 && stage.load() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The extra wait gives the worker time to get past stage 1 if the call did not block.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(stage.load(), 1);
  // Waiting for 100 rather than 3 covers the destruction as well as the end of the body.
  EXPECT_TRUE(app.Backend().PumpUntil([&] { return stage.load() == 100; }));
  EXPECT_EQ(guiRanOn, std::this_thread::get_id());
  EXPECT_TRUE(thread.expired()) << "freed itself";
}

TEST_F(ThreadTest, ThreadWithoutFreeOnTerminateStaysUntilMarked) {
  std::atomic<int> stage = 0;
  std::thread::id guiRanOn;
  std::weak_ptr<SyncThread> weak = TThread::Create<SyncThread>(stage, guiRanOn, false);
  EXPECT_TRUE(app.Backend().PumpUntil([&] { return stage.load() == 3; }));
  // The lock succeeds after the body has ended because the thread is not marked to free itself. It
  // also keeps the object alive for the calls below.
  std::shared_ptr<SyncThread> thread = weak.lock();
  ASSERT_TRUE(thread);
  thread->WaitFor();
  EXPECT_TRUE(thread->Finished());
  // Marking a finished thread gives up the hold that kept it. The local pointer is then the last
  // owner, so resetting it runs the destructor at once.
  thread->SetFreeOnTerminate(true);
  thread.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(stage.load(), 100);
}

TEST_F(ThreadTest, FailingBodyEndsTheThreadQuietly) {
  std::shared_ptr<ThrowingThread> thread = TThread::Create<ThrowingThread>().lock();
  ASSERT_TRUE(thread);
  // The wait must return although Execute throws, and the exception must not leave the thread,
  // since that would end the process.
  thread->WaitFor();
  EXPECT_TRUE(thread->Finished());
  thread->SetFreeOnTerminate(true);
}

TEST_F(ThreadTest, TerminateAsksTheBodyToEnd) {
  std::shared_ptr<WaitingThread> thread = TThread::Create<WaitingThread>().lock();
  ASSERT_TRUE(thread);
  // The body loops until Terminated is true, so it cannot have finished before the request below.
  EXPECT_FALSE(thread->Finished());
  thread->Terminate();
  thread->WaitFor();
  EXPECT_TRUE(thread->Terminated());
  thread->SetFreeOnTerminate(true);
}

}  // namespace
