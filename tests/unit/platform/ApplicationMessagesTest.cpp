/*
 * Exercises the application's message loop on a headless backend: posted and sent messages, hooks,
 * calls from worker threads, the run loop, message boxes, the taskbar area and key state. Where
 * delivery matters, a RecordingForm keeps the messages that reach it, and the test compares them
 * after pumping. The test's own thread is the GUI thread, so a test with a worker that waits for
 * an answer has to pump before it joins that worker.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/Form.h"
#include "tests/support/headless/HeadlessApp.h"

namespace {

constexpr unsigned kPing = Msg::User + 1;
constexpr unsigned kPong = Msg::User + 2;

// A form that records the messages it handles.
class RecordingForm : public TForm {
 public:
  RecordingForm() {
    for (unsigned msg : {kPing, kPong}) {
      // The message is stored before its result is set. The result is twice WParam, so a sender
      // can tell that its own value reached the handler and came back.
      SetMessageHandler(msg, [this](TMessage& m) {
        seen.push_back(m);
        m.Result = static_cast<std::intptr_t>(m.WParam) * 2;
      });
    }
  }
  std::vector<TMessage> seen;
};

class ApplicationMessagesTest : public ::testing::Test {
 protected:
  HeadlessApp app;
};

TEST_F(ApplicationMessagesTest, PostedMessagesArriveInOrderAndOnlyWhenProcessed) {
  auto& form = Application().NewForm<RecordingForm>();
  Application().PostMessage(form.Handle(), kPing, 1, 10);
  Application().PostMessage(form.Handle(), kPong, 2, 20);
  Application().PostMessage(form.Handle(), kPing, 3, 30);
  // Posting alone runs no handler, even on the GUI thread.
  EXPECT_TRUE(form.seen.empty());

  app.Pump();

  ASSERT_EQ(form.seen.size(), 3u);
  EXPECT_EQ(form.seen[0].Msg, kPing);
  EXPECT_EQ(form.seen[0].WParam, 1u);
  EXPECT_EQ(form.seen[0].LParam, 10);
  EXPECT_EQ(form.seen[1].Msg, kPong);
  EXPECT_EQ(form.seen[2].WParam, 3u);
}

TEST_F(ApplicationMessagesTest, SentMessageIsHandledAtOnceAheadOfPostedOnesAndReturnsResult) {
  auto& form = Application().NewForm<RecordingForm>();
  Application().PostMessage(form.Handle(), kPing, 1, 0);
  // The handler runs inside this call, 21 giving 42, while the earlier kPing is still queued.
  std::intptr_t result = Application().SendMessage(form.Handle(), kPong, 21, 0);

  EXPECT_EQ(result, 42);
  ASSERT_EQ(form.seen.size(), 1u);
  EXPECT_EQ(form.seen[0].Msg, kPong);
  // The posted message was only overtaken, not lost.
  app.Pump();
  ASSERT_EQ(form.seen.size(), 2u);
  EXPECT_EQ(form.seen[1].Msg, kPing);
}

TEST_F(ApplicationMessagesTest, MessagePostedFromAHandlerWaitsForTheNextRound) {
  auto& form = Application().NewForm<RecordingForm>();
  int pings = 0;
  // Takes the place of the recording handler and posts the same message again each time. A round
  // that also took messages posted during it would never end here; one ping per ProcessMessages
  // call shows that it stops at those already waiting.
  form.SetMessageHandler(kPing, [&](TMessage&) {
    ++pings;
    Application().PostMessage(form.Handle(), kPing, 0, 0);
  });
  Application().PostMessage(form.Handle(), kPing, 0, 0);
  Application().ProcessMessages();
  EXPECT_EQ(pings, 1);
  Application().ProcessMessages();
  EXPECT_EQ(pings, 2);
}

TEST_F(ApplicationMessagesTest, HooksSeeEveryQueuedMessageFirstAndHandledStopsIt) {
  auto& form = Application().NewForm<RecordingForm>();
  std::vector<unsigned> hooked;
  Application().OnMessage = [&](TMsg& msg, bool& handled) {
    EXPECT_EQ(msg.Handle, form.Handle());
    hooked.push_back(msg.Message);
    // kPing goes on to the second hook and the form. kPong is marked handled and stops here, so
    // the second hook counts one message and the form records one.
    handled = msg.Message == kPong;
  };
  TApplicationEvents events;
  int eventsSeen = 0;
  events.OnMessage = [&](TMsg&, bool&) { ++eventsSeen; };

  Application().PostMessage(form.Handle(), kPing, 0, 0);
  Application().PostMessage(form.Handle(), kPong, 0, 0);
  app.Pump();

  EXPECT_EQ(hooked, (std::vector<unsigned>{kPing, kPong}));
  EXPECT_EQ(eventsSeen, 1) << "a handled message goes no further";
  ASSERT_EQ(form.seen.size(), 1u);
  EXPECT_EQ(form.seen[0].Msg, kPing);
}

TEST_F(ApplicationMessagesTest, SentMessagesBypassTheHook) {
  auto& form = Application().NewForm<RecordingForm>();
  bool hooked = false;
  Application().OnMessage = [&](TMsg&, bool&) { hooked = true; };
  // Reaches the form without passing through the queue, which is where the hook looks.
  Application().SendMessage(form.Handle(), kPing, 0, 0);
  EXPECT_FALSE(hooked);
  EXPECT_EQ(form.seen.size(), 1u);
}

TEST_F(ApplicationMessagesTest, HookObjectStopsHookingWhenDestroyed) {
  auto& form = Application().NewForm<RecordingForm>();
  int seen = 0;
  {
    // The inner block ends the hook object's life between two identical posts. Only the first is
    // counted, so the destructor must have taken the hook out; a call through it afterwards would
    // use a dead object.
    TApplicationEvents events;
    events.OnMessage = [&](TMsg&, bool&) { ++seen; };
    Application().PostMessage(form.Handle(), kPing, 0, 0);
    app.Pump();
  }
  Application().PostMessage(form.Handle(), kPing, 0, 0);
  app.Pump();
  EXPECT_EQ(seen, 1);
}

TEST_F(ApplicationMessagesTest, MessagesForAFreedFormAreDropped) {
  auto& form = Application().NewForm<RecordingForm>();
  // Copied now, because the form reference must not be used once FreeForm has run.
  THandle handle = form.Handle();
  Application().PostMessage(handle, kPing, 0, 0);
  Application().FreeForm(form);
  app.Pump();
  // The form's handler would have answered 10, so 0 shows that none ran.
  EXPECT_EQ(Application().SendMessage(handle, kPing, 5, 0), 0);
}

TEST_F(ApplicationMessagesTest, WorkersPostAndSendThroughTheGuiThread) {
  auto& form = Application().NewForm<RecordingForm>();
  std::atomic<std::intptr_t> sendResult = 0;
  std::thread worker([&] {
    Application().PostMessage(form.Handle(), kPing, 1, 0);
    // Holds the worker until the GUI thread has handled the message and returned its result, here
    // 4 * 2 = 8.
    sendResult = Application().SendMessage(form.Handle(), kPong, 4, 0);
  });
  // Joining first would deadlock: the worker waits for this thread to handle its sent message.
  EXPECT_TRUE(app.Backend().PumpUntil([&] { return form.seen.size() == 2; }));
  worker.join();

  EXPECT_EQ(sendResult.load(), 8);
  // A message sent from another thread may overtake posted ones, as on Windows.
  EXPECT_EQ(form.seen[0].Msg + form.seen[1].Msg, kPing + kPong);
}

TEST_F(ApplicationMessagesTest, SynchronizeRunsOnTheGuiThreadAndRethrowsInTheCaller) {
  std::thread::id ranOn;
  std::atomic<bool> rethrown = false;
  std::atomic<bool> done = false;
  std::thread worker([&] {
    Application().Synchronize([&] { ranOn = std::this_thread::get_id(); });
    try {
      // The exception is thrown on the GUI thread but has to surface here in the worker, where the
      // catch below notes it.
      Application().Synchronize([] { throw std::runtime_error("boom"); });
    } catch (const std::runtime_error&) {
      rethrown = true;
    }
    done = true;
  });
  // The worker sets done last, so pumping goes on until both calls have been served. Reading ranOn
  // is left until after the join.
  EXPECT_TRUE(app.Backend().PumpUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(rethrown);
}

// The worker goes on at once; its calls reach the GUI thread in the order it
// made them, queued or synchronous, and a failing one stops nothing else.
TEST_F(ApplicationMessagesTest,
       QueuedCallsNeverHoldTheWorkerAndKeepTheirPlaceBeforeSynchronousOnes) {
  std::vector<std::string> ran;
  std::atomic<bool> queued = false;
  std::atomic<bool> done = false;
  std::thread worker([&] {
    Application().Queue([&] { ran.push_back("first"); });
    // Sits between two good calls to show that a throwing one does not keep the next from running.
    Application().Queue([] { throw std::runtime_error("boom"); });
    Application().Queue([&] { ran.push_back("second"); });
    // Reached only once all three Queue calls have returned.
    queued = true;
    Application().Synchronize([&] { ran.push_back("synchronous"); });
    done = true;
  });
  // Waits up to about 5 s without pumping. If Queue held its caller until the call had run, queued
  // could not become true here.
  for (int i = 0; i < 5000 && !queued; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(queued) << "the worker waited for the GUI thread";
  // The worker only hands the calls over. They run on this thread, which has not pumped yet, so
  // the list can be read without a lock.
  EXPECT_TRUE(ran.empty());

  EXPECT_TRUE(app.Backend().PumpUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "synchronous"}));
}

TEST_F(ApplicationMessagesTest, QueuedCallsNeverRunOnceTheApplicationIsTerminating) {
  bool ran = false;
  // This call is queued before Terminate and the one below after it; neither may run. Joining
  // without pumping works because Queue does not wait.
  std::thread([&] { Application().Queue([&] { ran = true; }); }).join();
  Application().Terminate();
  app.Pump();
  std::thread([&] { Application().Queue([&] { ran = true; }); }).join();
  app.Pump();
  EXPECT_FALSE(ran);
}

TEST_F(ApplicationMessagesTest, RunReturnsAtOnceWithoutAMainForm) {
  // With no main form there is nothing to run for. If Run entered its loop here, the test would
  // hang, since nothing calls Terminate.
  Application().Run();
  EXPECT_TRUE(app.Backend().Windows().empty());
}

TEST_F(ApplicationMessagesTest, RunShowsTheMainFormAndReturnsAfterTerminateThenFreesForms) {
  auto& main = Application().CreateForm<RecordingForm>();
  bool destroyed = false;
  main.OnDestroy = [&](TComponent*) { destroyed = true; };
  bool wasVisible = false;
  // Handled inside Run, so it sees the form as the loop shows it. Terminate is what lets Run
  // return.
  main.SetMessageHandler(kPing, [&](TMessage&) {
    wasVisible = HeadlessApp::WindowOf(main).IsVisible();
    Application().Terminate();
  });
  Application().PostMessage(main.Handle(), kPing, 0, 0);

  Application().Run();

  // Run has freed the forms by now and main no longer refers to a live one, so only the local
  // flags and the form list are checked.
  EXPECT_TRUE(wasVisible);
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(Application().Forms().empty());
}

TEST_F(ApplicationMessagesTest, FirstCreatedFormIsMainOnlyThroughCreateForm) {
  // Made first on purpose: being the oldest form is not enough to become the main one.
  auto& other = Application().NewForm<TForm>();
  auto& main = Application().CreateForm<TForm>();
  auto& second = Application().CreateForm<TForm>();
  EXPECT_EQ(Application().MainForm(), &main);
  EXPECT_NE(Application().MainForm(), &other);
  EXPECT_NE(Application().MainForm(), &second);
}

TEST_F(ApplicationMessagesTest, MessageBoxIsShownOverTheActiveFormAndGivesTheScriptedAnswer) {
  auto& main = Application().CreateForm<TForm>();
  auto& dialogOwner = Application().NewForm<TForm>();
  // Showing this form makes it the active one, so the first box belongs to it and not to the main
  // form.
  dialogOwner.Show();
  app.Backend().ScriptMessageBoxAnswer(MsgBox::IdCancel);

  int answer = Application().MessageBox("text", "caption", MsgBox::OkCancel | MsgBox::IconError);

  EXPECT_EQ(answer, MsgBox::IdCancel);
  ASSERT_EQ(app.Backend().MessageBoxes().size(), 1u);
  const TMessageBoxRequest& box = app.Backend().MessageBoxes()[0];
  EXPECT_EQ(box.Text, "text");
  EXPECT_EQ(box.Caption, "caption");
  EXPECT_EQ(box.Flags, MsgBox::OkCancel | MsgBox::IconError);
  EXPECT_EQ(box.Owner, dialogOwner.Peer());

  dialogOwner.Hide();
  // The scripted answer was used up by the first box; this one falls back to IdOk.
  EXPECT_EQ(Application().MessageBox("again", "caption"), MsgBox::IdOk);
  EXPECT_EQ(app.Backend().MessageBoxes()[1].Owner, main.Peer()) << "no active form: the main form";
}

TEST_F(ApplicationMessagesTest, TaskbarIsTheScreenBandOutsideTheWorkArea) {
  struct Case {
    TRect work;
    TRect taskbar;
  };
  const TRect screen{0, 0, 1366, 768};
  // The band lies at the bottom, the top and the left in turn. In the first case the work area
  // ends at 728 of 768, which leaves the lowest 40 pixels. In the last it fills the screen, and
  // the taskbar is empty.
  for (const Case& c :
       {Case{{0, 0, 1366, 728}, {0, 728, 1366, 768}}, Case{{0, 30, 1366, 768}, {0, 0, 1366, 30}},
        Case{{48, 0, 1366, 768}, {0, 0, 48, 768}}, Case{{0, 0, 1366, 768}, {}}}) {
    app.Backend().SetScreen(screen, c.work);
    EXPECT_EQ(Application().TaskbarRect(), c.taskbar);
  }
}

}  // namespace

namespace {

TEST_F(ApplicationMessagesTest, KeyStateFollowsTheKeyMessagesAndClearsWhenTheAppLosesFocus) {
  auto& form = Application().NewForm<RecordingForm>();
  form.Show();
  HeadlessWindow& window = HeadlessApp::WindowOf(form);
  std::vector<bool> ctrlDuringHook;
  Application().OnMessage = [&](TMsg& msg, bool&) {
    if (msg.Message == Msg::KeyDown && msg.WParam == 'C') {
      // A negative state means the key is down. It is read inside the hook, so it has to be right
      // at the moment the C message is handled, not just after pumping.
      ctrlDuringHook.push_back(Application().GetKeyState(Vk::Control) < 0);
    }
  };
  window.SimulateKey(Msg::KeyDown, 'C');
  window.SimulateKey(Msg::KeyDown, Vk::Control);
  window.SimulateKey(Msg::KeyDown, 'C');
  window.SimulateKey(Msg::KeyUp, Vk::Control);
  window.SimulateKey(Msg::KeyDown, 'C');
  // Pressed and not released: the loss of focus below has to clear it, as no key-up message will
  // follow.
  window.SimulateKey(Msg::KeyDown, Vk::Control);
  app.Backend().Activate(nullptr);

  EXPECT_EQ(ctrlDuringHook, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Application().GetKeyState(Vk::Control), 0);
}

}  // namespace

namespace {

TEST_F(ApplicationMessagesTest, AFailingHandlerEndsThereAndTheLoopGoesOn) {
  auto& form = Application().NewForm<RecordingForm>();
  // Replaces the recording handler for kPing, so only kPong can show up in seen.
  form.SetMessageHandler(kPing, [](TMessage&) { throw std::runtime_error("handler fails"); });
  form.OnMouseDown = [](TComponent*, TMouseButton, TShiftState, int, int) {
    throw std::runtime_error("event fails");
  };
  form.Show();
  Application().PostMessage(form.Handle(), kPing, 0, 0);
  Application().PostMessage(form.Handle(), kPong, 0, 0);
  // Both messages go through one pump: the first handler throws, yet the second message is still
  // delivered.
  EXPECT_NO_THROW(app.Pump());
  // The same holds for an event raised by window input and not by a posted message.
  EXPECT_NO_THROW(HeadlessApp::WindowOf(form).SimulateMouseDown(TMouseButton::Right, {1, 1}));
  ASSERT_EQ(form.seen.size(), 1u);
  EXPECT_EQ(form.seen[0].Msg, kPong);
}

}  // namespace
