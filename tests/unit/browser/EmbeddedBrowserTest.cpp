/*
 * Runs a TEmbeddedWB on a headless form against a fake engine view. Calls such as PageNavigates or
 * PageTitle on the view play the engine's part and come out at the control's event handlers, whose
 * answers travel back as return values. Calls on the control go the other way and are read from
 * what the view recorded. The fixture puts the view factory in place before it makes the browser,
 * because the view comes from that factory. Where a worker thread calls in, the test's own thread
 * pumps the backend and acts as the GUI thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Browser.h"
#include "platform/Form.h"
#include "platform/Panel.h"
#include "tests/support/headless/FakeBrowserTray.h"
#include "tests/support/headless/HeadlessApp.h"

namespace {

using Strings = std::vector<std::string>;

// The raw pointers own nothing: the factory belongs to the backend and the browser to the form, so
// a test that frees the browser must not use browser or view afterwards.
class EmbeddedBrowserTest : public ::testing::Test {
 protected:
  EmbeddedBrowserTest() {
    auto children = std::make_unique<FakeNativeChildren>();
    // Taken before the move, which leaves children empty; the tests need this pointer later to
    // script the factory and read its records.
    fakes = children.get();
    app.Backend().SetNativeChildFactory(std::move(children));
    form = &Application().NewForm<TForm>();
    form->SetBounds(100, 100, 1024, 768);
    browser = &form->Own<TEmbeddedWB>();
    // LastView gives the view made most recently, so it is read before a test creates a second
    // browser.
    view = fakes->LastView();
  }

  // Finds the view by its pointer among the native children of the form's window. The bounds are
  // in the form's client coordinates, also when the browser sits inside a panel.
  const HeadlessWindow::ChildPlacement& Placement() {
    return HeadlessApp::WindowOf(*form).NativeChildren().at(view);
  }

  // Initialised before the constructor's body runs, which already needs the backend and
  // Application(). It outlives the test body, so a hook that captures a test's locals has to be
  // cleared before the test returns.
  HeadlessApp app;
  FakeNativeChildren* fakes = nullptr;
  TForm* form = nullptr;
  TEmbeddedWB* browser = nullptr;
  FakeBrowserPeer* view = nullptr;
};

TEST_F(EmbeddedBrowserTest, EventsReachTheHandlersWithTheBrowserAsSender) {
  std::vector<std::string> seen;
  browser->OnBeforeNavigate2 = [&](TComponent* sender, const std::string& url, bool& cancel) {
    EXPECT_EQ(sender, browser);
    seen.push_back("before " + url);
    // The answer travels back through the reference: PageNavigates returns true when the handler
    // cancelled.
    cancel = url.starts_with("client://loadgame|");
  };
  browser->OnNavigateComplete2 = [&](TComponent*, const std::string& url) {
    seen.push_back("complete " + url);
  };
  browser->OnNavigateError = [&](TComponent*, const std::string& url, std::int32_t status, bool&) {
    seen.push_back("error " + url + " " + std::to_string(status));
  };
  browser->OnTitleChange = [&](TComponent*, const std::string& text) {
    seen.push_back("title " + text);
  };

  EXPECT_TRUE(view->PageNavigates("client://loadgame|http://h/x"));
  EXPECT_FALSE(view->PageNavigates("http://h/a"));
  view->PageFails("http://h/b", 404);
  view->PageTitle("t");

  EXPECT_EQ(seen,
            (std::vector<std::string>{"before client://loadgame|http://h/x", "before http://h/a",
                                      "complete http://h/a", "error http://h/b 404", "title t"}));
  EXPECT_EQ(browser->LocationURL(), "http://h/a");
}

TEST_F(EmbeddedBrowserTest, WithoutHandlersNothingIsCancelledAndPageBoxesShow) {
  EXPECT_FALSE(view->PageNavigates("http://h/a"));
  EXPECT_FALSE(view->PageOpensWindow("http://h/w", 1));
  int result = 0;
  // Any answer other than Ok means that nobody handled the message, which leaves the box to the
  // engine.
  EXPECT_NE(view->PageShowsMessage("hi", MsgBox::Ok, result), HResult::Ok);
  EXPECT_EQ(fakes->OpenedWindows, (std::vector<std::string>{"http://h/w"}));
}

TEST_F(EmbeddedBrowserTest, NewWindowAndShowMessageAnswersReachThePage) {
  browser->OnNewWindow3 = [](TComponent*, bool& cancel, const std::string&,
                             const std::string& url) {
    cancel = url.find("client_command") != std::string::npos;
  };
  browser->OnShowMessage = [this](TComponent*, THandle wnd, const std::string&, const std::string&,
                                  unsigned, int& result) {
    // The handler is given the browser's own window, which it can use as the owner of a box.
    EXPECT_EQ(wnd, browser->Handle());
    result = MsgBox::IdCancel;
    return HResult::Ok;
  };
  // The two requests carry different gestures, 1 and 2, so the second is judged by the handler's
  // answer alone and not by the limit of one window for each gesture.
  EXPECT_TRUE(view->PageOpensWindow("http://h/?client_command=1", 1));
  EXPECT_FALSE(view->PageOpensWindow("http://h/page", 2));
  int result = 0;
  // Two values come back: the return value says that the message was handled, and result carries
  // the button chosen.
  EXPECT_EQ(view->PageShowsMessage("sure?", MsgBox::OkCancel, result), HResult::Ok);
  EXPECT_EQ(result, MsgBox::IdCancel);
}

// The engine calls the handlers from its own C frames: an exception must
// end there, and what the handler decided before it threw still holds.
TEST_F(EmbeddedBrowserTest, AHandlerThatThrowsNeverReachesTheEngine) {
  const auto fail = [] { throw std::runtime_error("handler fails"); };
  browser->OnBeforeNavigate2 = [&](TComponent*, const std::string& url, bool& cancel) {
    // Set before the throw, so the true expected from PageNavigates below shows that the decision
    // survives the exception.
    cancel = url == "http://h/a";
    fail();
  };
  browser->OnNavigateComplete2 = [&](TComponent*, const std::string&) { fail(); };
  browser->OnNavigateError = [&](TComponent*, const std::string&, std::int32_t, bool&) { fail(); };
  browser->OnTitleChange = [&](TComponent*, const std::string&) { fail(); };
  browser->OnNewWindow3 = [&](TComponent*, bool&, const std::string&, const std::string&) {
    fail();
  };
  // The return type is spelled out because a body that only throws would be deduced as void, which
  // does not fit an event that returns a value.
  browser->OnShowMessage = [&](TComponent*, THandle, const std::string&, const std::string&,
                               unsigned,
                               int&) -> std::int32_t { throw std::runtime_error("handler fails"); };

  EXPECT_NO_THROW(EXPECT_TRUE(view->PageNavigates("http://h/a")));
  EXPECT_NO_THROW(view->PageFails("http://h/b", 500));
  EXPECT_NO_THROW(view->PageTitle("t"));
  EXPECT_NO_THROW(view->PageOpensWindow("http://h/w", 1));
  int result = 0;
  // A handler that threw counts as one that did not handle the message, so the answer is the same
  // as with no handler at all.
  EXPECT_NO_THROW(EXPECT_NE(view->PageShowsMessage("hi", MsgBox::Ok, result), HResult::Ok));
}

// A page opens a window only for a web address, in answer to the player (one
// window for each click or key press), and only while few are open.
TEST_F(EmbeddedBrowserTest, APageOpensAWindowOnlyForTheFirstRequestOfEachGesture) {
  // One call to PageOpensWindow: gesture numbers the player's click or key press, 0 stands for
  // none, and opens is the expected outcome.
  struct Request {
    std::string url;
    std::uint64_t gesture;
    bool opens;
  };
  // The order of the rows matters, since spent gestures and open windows carry over. Gesture 1 is
  // used up by the click, so the same click fails. The refused addresses leave gesture 2 unspent,
  // so the HTTPS row can still use it; its capitals show that the scheme is compared without
  // regard to case. The third and fourth bring the open windows to four, which stops the fifth.
  const Request requests[] = {
      {"http://h/at-load", 0, false},
      {"http://h/at-load-again", 0, false},
      {"http://h/click", 1, true},
      {"http://h/same-click", 1, false},
      {"file:///etc/passwd", 2, false},
      {"data:text/html,x", 2, false},
      {"mailto:a@h", 2, false},
      {"javascript:1", 2, false},
      {"own-scheme:x", 2, false},
      {"about:blank", 2, false},
      {"HTTPS://h/second-click", 2, true},
      {"http://h/third", 3, true},
      {"http://h/fourth", 4, true},
      {"http://h/fifth-while-four-are-open", 5, false},
  };
  for (const Request& r : requests) {
    SCOPED_TRACE(r.url);
    // PageOpensWindow returns true for a refused window, hence the negation.
    EXPECT_EQ(view->PageOpensWindow(r.url, r.gesture), !r.opens);
  }
  EXPECT_EQ(fakes->OpenedWindows,
            (std::vector<std::string>{"http://h/click", "HTTPS://h/second-click", "http://h/third",
                                      "http://h/fourth"}));
  // Removing an entry plays the closing of a window: three remain, and gesture 5 opens one now
  // because its earlier refusal did not spend it.
  fakes->OpenedWindows.pop_back();
  EXPECT_FALSE(view->PageOpensWindow("http://h/after-one-closed", 5));
}

// A window that the handler cancels spends no gesture.
TEST_F(EmbeddedBrowserTest, ACancelledWindowLeavesTheGestureForTheNext) {
  browser->OnNewWindow3 = [](TComponent*, bool& cancel, const std::string&,
                             const std::string& url) { cancel = url.ends_with("command"); };
  // Gesture 7 is offered three times: the handler cancels the first, the second opens and spends
  // it, and the third is refused although the handler lets it pass.
  EXPECT_TRUE(view->PageOpensWindow("http://h/command", 7));
  EXPECT_FALSE(view->PageOpensWindow("http://h/page", 7));
  EXPECT_TRUE(view->PageOpensWindow("http://h/page-again", 7));
}

TEST_F(EmbeddedBrowserTest, OnlyAPlayersDownloadOfAWebAddressGoesToTheDesktopsBrowser) {
  // Here true means that the address was handed over, the opposite sense of PageOpensWindow. No
  // gesture, or a scheme other than the web's, gives false.
  EXPECT_FALSE(view->PageDownloads("http://h/attachment", 0));
  EXPECT_FALSE(view->PageDownloads("file:///home/player/notes.txt", 1));
  EXPECT_FALSE(view->PageDownloads("data:application/octet-stream,x", 1));
  EXPECT_FALSE(view->PageDownloads("blob:http://h/1", 1));
  EXPECT_TRUE(view->PageDownloads("https://h/client.zip", 1));
  // Uses gesture 1 a second time: the limit of one for each gesture applies to windows, not to
  // downloads.
  EXPECT_TRUE(view->PageDownloads("https://h/manual.pdf", 1)) << "a download is no window";
  EXPECT_EQ(fakes->HandedDownloads,
            (std::vector<std::string>{"https://h/client.zip", "https://h/manual.pdf"}));
}

TEST_F(EmbeddedBrowserTest, AnEndedWebProcessReachesTheHandlerWithItsReason) {
  std::vector<TWebProcessEnd> seen;
  browser->OnProcessGone = [&](TComponent* sender, TWebProcessEnd reason) {
    EXPECT_EQ(sender, browser);
    seen.push_back(reason);
  };
  // Two different reasons in a row show that each report passes on its own value and that the
  // control still reports after the first end.
  view->PageProcessGone(TWebProcessEnd::Crashed);
  view->PageProcessGone(TWebProcessEnd::Unresponsive);
  EXPECT_EQ(seen,
            (std::vector<TWebProcessEnd>{TWebProcessEnd::Crashed, TWebProcessEnd::Unresponsive}));
}

TEST_F(EmbeddedBrowserTest, OperationsGoToTheEngine) {
  browser->Navigate("about:blank");
  // An empty address is passed on like any other, as the recorded list below shows.
  browser->Navigate("");
  browser->Refresh();
  // Busy is answered from the view's state, and Stop is what ends that state here.
  view->IsBusy = true;
  EXPECT_TRUE(browser->Busy());
  browser->Stop();
  EXPECT_FALSE(browser->Busy());
  EXPECT_EQ(view->Navigations, (std::vector<std::string>{"about:blank", ""}));
  EXPECT_EQ(view->Refreshes, 1);
  browser->SetSettings(LoginBrowserSettings());
  EXPECT_TRUE(view->Settings.UserInterfaceOptions.DisableTextSelect);
  EXPECT_TRUE(view->Settings.DisabledPopupMenus.rcmAll);
  EXPECT_EQ(view->Settings.DisableCtrlShortcuts, "N");
  // Changes one field and sends the settings again, so the view sees the new value without another
  // SetSettings.
  browser->SetSilent(false);
  EXPECT_FALSE(view->Settings.Silent);
}

TEST_F(EmbeddedBrowserTest, TheViewFollowsTheControlsPlaceOnItsForm) {
  browser->SetParent(form);
  browser->SetBounds(403, 223, 522, 288);
  // TRect holds edges, not a size: 403 + 522 = 925 and 223 + 288 = 511.
  EXPECT_EQ(Placement().Bounds, (TRect{403, 223, 925, 511}));
  EXPECT_TRUE(Placement().Visible);

  // Out of sight keeps its size.
  browser->SetBounds(-925, -511, 522, 288);
  // The view is not clipped or shrunk to the form: -925 + 522 = -403 and -511 + 288 = -223.
  EXPECT_EQ(Placement().Bounds, (TRect{-925, -511, -403, -223}));

  browser->Hide();
  EXPECT_FALSE(Placement().Visible);

  auto& panel = form->Own<TPanel>();
  panel.SetParent(form);
  panel.SetBounds(0, 30, 696, 404);
  browser->Show();
  // From here the browser's position is relative to the panel, but the view is still a child of
  // the form's window. Filling the panel at (0, 30) therefore gives a top of 30 and a bottom of 30
  // + 404 = 434.
  browser->SetParent(&panel);
  browser->SetAlign(TAlign::Client);
  EXPECT_EQ(Placement().Bounds, (TRect{0, 30, 696, 434}));
}

TEST_F(EmbeddedBrowserTest, ThePagesWindowLiesInsideTheBrowserWhichLiesInsideItsForm) {
  browser->SetParent(form);
  browser->SetBounds(0, 0, 10, 10);
  // The page's window counts as a child of both the browser and the form, so the relation holds
  // through several levels; the third check shows that it does not hold upwards.
  EXPECT_TRUE(Application().IsChild(browser->Handle(), view->TargetHandle));
  EXPECT_TRUE(Application().IsChild(form->Handle(), view->TargetHandle));
  EXPECT_FALSE(Application().IsChild(browser->Handle(), form->Handle()));

  TMsg key{view->TargetHandle, Msg::KeyDown, Vk::Tab, 0};
  // This goes through the browser's own Application member, not the global function. The view
  // decides the result, and both attempts are recorded, whether it takes the key or not.
  EXPECT_EQ(browser->Application().TranslateAccelerator(key), HResult::Ok);
  view->TakesAccelerators = false;
  EXPECT_EQ(browser->Application().TranslateAccelerator(key), HResult::False);
  EXPECT_EQ(view->Accelerators.size(), 2u);
}

TEST_F(EmbeddedBrowserTest, DestroyingTheBrowserRemovesItsView) {
  browser->SetParent(form);
  browser->SetBounds(0, 0, 10, 10);
  // After this call browser and view point to freed objects, so the checks ask the form's window
  // and the factory instead.
  form->FreeComponent(*browser);
  EXPECT_TRUE(HeadlessApp::WindowOf(*form).NativeChildren().empty());
  EXPECT_TRUE(fakes->Views().empty());
}

TEST_F(EmbeddedBrowserTest, ClearCacheRunsFromAWorkerThroughAnyBrowser) {
  std::thread worker([] { TEmbeddedWB::ClearCache(); });
  // The clear reaches the factory only while this thread pumps, and the worker returns only after
  // FinishClears; joining before either step would wait without end.
  ASSERT_TRUE(app.Backend().PumpUntil([&] { return fakes->Clears == 1; }));
  fakes->FinishClears();
  worker.join();
  EXPECT_EQ(fakes->Clears, 1);
  TEmbeddedWB::SetDataFolder("/tmp/web");
  EXPECT_EQ(fakes->DataFolder, "/tmp/web");
}

// The engine clears in the background: a worker waits for the end, the GUI
// thread only starts it, and an engine that drops the work lets the worker go.
TEST_F(EmbeddedBrowserTest, ClearingFinishesLaterAndAWorkerWaitsForItsEnd) {
  // Atomic because the worker writes it while this thread reads it.
  std::atomic<bool> returned = false;
  std::thread worker([&] {
    TEmbeddedWB::ClearCache();
    returned = true;
  });
  ASSERT_TRUE(app.Backend().PumpUntil([&] { return fakes->Clears == 1; }));
  // The clear has started but not ended, so the worker must still be inside ClearCache.
  EXPECT_FALSE(returned);
  fakes->FinishClears();
  worker.join();
  EXPECT_TRUE(returned);

  // Called on the GUI thread this time, where waiting would block the very thread that calls
  // FinishClears two steps later.
  TEmbeddedWB::ClearCache();
  EXPECT_EQ(fakes->Clears, 2);
  EXPECT_EQ(fakes->PendingClears.size(), 1u) << "started, not finished";
  fakes->FinishClears();

  std::thread dropped([] { TEmbeddedWB::ClearCache(); });
  ASSERT_TRUE(app.Backend().PumpUntil([&] { return fakes->Clears == 3; }));
  // Destroys the pending completion without running it. The join below returns only if the drop
  // also releases the waiting worker.
  fakes->PendingClears.clear();
  dropped.join();
}

// An engine that makes its view asynchronously: the control holds every call
// until the view is ready, and the view then gets them in the order made.
TEST_F(EmbeddedBrowserTest, CallsBeforeTheViewIsReadyReachItInOrderOnceItIs) {
  // Has to be set before the browser is made, as the view is created together with it. The
  // fixture's own browser already has a ready view and plays no part here.
  fakes->ViewsReadyAtOnce = false;
  auto& late = form->Own<TEmbeddedWB>();
  FakeBrowserPeer& lateView = *fakes->LastView();
  late.SetSettings(LoginBrowserSettings());
  late.Navigate("http://h/a");
  late.Stop();
  late.Refresh();
  late.SetSilent(false);
  late.Navigate("http://h/b");
  TMsg key{lateView.TargetHandle, Msg::KeyDown, Vk::Tab, 0};
  // An accelerator needs its answer at once, so it is refused rather than held, and the view does
  // not get it later either.
  EXPECT_EQ(late.Application().TranslateAccelerator(key), HResult::False);
  EXPECT_TRUE(lateView.Calls.empty());
  EXPECT_TRUE(lateView.Accelerators.empty());
  EXPECT_FALSE(late.Busy());
  // Settings() answers from the control's own copy, which is current although the view has
  // received nothing yet.
  EXPECT_TRUE(late.Settings().UserInterfaceOptions.DisableTextSelect);

  lateView.BecomeReady();
  // The target comes first, then the calls as made. Nothing is merged: SetSettings and SetSilent
  // each leave their own settings entry at their place between the navigations.
  EXPECT_EQ(lateView.Calls, (Strings{"target", "settings", "navigate http://h/a", "stop", "refresh",
                                     "settings", "navigate http://h/b"}));
  EXPECT_FALSE(lateView.Settings.Silent);
  // SetSilent changed one field of the settings given earlier, so the text selection option is
  // still in force.
  EXPECT_TRUE(lateView.Settings.UserInterfaceOptions.DisableTextSelect);
  late.Navigate("http://h/c");
  EXPECT_EQ(lateView.Calls.back(), "navigate http://h/c");
}

// The login window reloads and navigates from inside its before-navigate
// handler: the view gets those calls after the handler has returned.
TEST_F(EmbeddedBrowserTest, CallsInsideABeforeNavigateHandlerRunAfterItReturns) {
  std::vector<std::size_t> callsSeenInside;
  browser->OnBeforeNavigate2 = [&](TComponent*, const std::string& url, bool& cancel) {
    if (url == "http://h/play") {
      cancel = true;
      browser->Refresh();
      browser->Navigate("http://h/launcher");
      // Counts what the view has received while the handler is still running; 0 proves that both
      // calls are being held.
      callsSeenInside.push_back(view->Calls.size());
    }
  };
  // Drops whatever the set-up recorded, so the lists below hold only this test's calls.
  view->Calls.clear();
  EXPECT_TRUE(view->PageStartsNavigation("http://h/play"));
  EXPECT_EQ(callsSeenInside, (std::vector<std::size_t>{0}));
  // The held calls run although the navigation that raised the handler was cancelled, and they
  // keep their order.
  EXPECT_EQ(view->Calls, (Strings{"refresh", "navigate http://h/launcher"}));

  EXPECT_FALSE(view->PageStartsNavigation("http://h/other"));
  browser->Stop();
  EXPECT_EQ(view->Calls.back(), "stop") << "outside a report a call is made at once";
}

// Every report of the view holds the calls of its handlers until it returns.
TEST_F(EmbeddedBrowserTest, CallsInsideAnyReportWaitUntilItReturns) {
  // The key report needs this, since without a form a key does not reach the application's
  // handler.
  browser->SetParent(form);
  std::size_t callsInside = 0;
  // Shared by the handlers below: makes a call on the browser, then notes how many calls the view
  // has received while the report is still open.
  const auto call = [&] {
    browser->Navigate("http://h/from-a-handler");
    callsInside = view->Calls.size();
  };
  browser->OnNavigateComplete2 = [&](TComponent*, const std::string&) { call(); };
  browser->OnNavigateError = [&](TComponent*, const std::string&, std::int32_t, bool&) { call(); };
  browser->OnTitleChange = [&](TComponent*, const std::string&) { call(); };
  browser->OnNewWindow3 = [&](TComponent*, bool&, const std::string&, const std::string&) {
    call();
  };
  browser->OnProcessGone = [&](TComponent*, TWebProcessEnd) { call(); };
  browser->OnShowMessage = [&](TComponent*, THandle, const std::string&, const std::string&,
                               unsigned, int&) {
    call();
    return HResult::False;
  };
  // A key has no event of its own on the browser; it arrives through the application's message
  // hook, so that hook makes the call.
  Application().OnMessage = [&](TMsg&, bool&) { call(); };
  int result = 0;
  const std::pair<const char*, std::function<void()>> reports[] = {
      {"complete", [&] { view->PageLoaded("http://h/a"); }},
      {"error", [&] { view->PageFails("http://h/b", 404); }},
      {"title", [&] { view->PageTitle("t"); }},
      {"new window", [&] { view->PageOpensWindow("http://h/w", 1); }},
      {"process gone", [&] { view->PageProcessGone(TWebProcessEnd::Crashed); }},
      {"page message", [&] { view->PageShowsMessage("hi", MsgBox::Ok, result); }},
      {"key", [&] { view->PageKey(Msg::KeyDown, 'A'); }},
  };
  for (const auto& [name, report] : reports) {
    SCOPED_TRACE(name);
    view->Calls.clear();
    // A value the handlers cannot produce here, so a report that reaches no handler fails the
    // check instead of passing with a stale 0.
    callsInside = 99;
    report();
    EXPECT_EQ(callsInside, 0u);
    EXPECT_EQ(view->Calls, (Strings{"navigate http://h/from-a-handler"}));
  }
  // The hook captures this test's locals and must go before they do.
  Application().OnMessage = nullptr;
}

// A key the engine caught meets the application's key handling as a key of
// the form's window for the page's window does.
TEST_F(EmbeddedBrowserTest, AKeyTheEngineCaughtTakesTheWayOfTheFormsKeys) {
  browser->SetParent(form);
  browser->SetBounds(0, 0, 10, 10);
  std::vector<TMsg> hooked;
  Application().OnMessage = [&](TMsg& msg, bool& handled) {
    hooked.push_back(msg);
    // Only Tab is taken by the hook, so both answers, handled and not handled, are compared below.
    handled = msg.WParam == Vk::Tab;
  };
  struct Case {
    unsigned msg;
    std::uintptr_t key;
    std::intptr_t lParam;
  };
  const Case cases[] = {{Msg::KeyDown, Vk::Tab, 0},
                        {Msg::KeyDown, 'A', 0x001E0001},
                        {Msg::Char, 'a', 0x001E0001},
                        {Msg::KeyUp, Vk::Left, KeyExtendedFlag}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    hooked.clear();
    // Sends the same key twice: first through the form's window, addressed to the page's window,
    // then as a key the engine caught. The hook therefore records the window's message at 0 and
    // the engine's at 1.
    const bool fromWindow =
        HeadlessApp::WindowOf(*form).SimulateKey(c.msg, c.key, c.lParam, view->TargetHandle);
    const bool fromEngine = view->PageKey(c.msg, c.key, c.lParam);
    EXPECT_EQ(fromEngine, fromWindow);
    EXPECT_EQ(fromEngine, c.key == Vk::Tab);
    // Stops here on a wrong count, because the next lines index both entries.
    ASSERT_EQ(hooked.size(), 2u);
    EXPECT_EQ(hooked[1].Handle, hooked[0].Handle);
    EXPECT_EQ(hooked[1].Handle, view->TargetHandle);
    EXPECT_EQ(hooked[1].Message, c.msg);
    EXPECT_EQ(hooked[1].WParam, c.key);
    EXPECT_EQ(hooked[1].LParam, c.lParam);
  }
  view->PageKey(Msg::KeyDown, Vk::Control);
  // A negative state means that the key is held down, so keys from the engine also update the
  // application's key state.
  EXPECT_LT(Application().GetKeyState(Vk::Control), 0);
  view->PageKey(Msg::KeyUp, Vk::Control);
  EXPECT_EQ(Application().GetKeyState(Vk::Control), 0);

  hooked.clear();
  // Without a parent there is no form whose key handling could apply: the hook is not called and
  // even Tab is reported as not handled.
  browser->SetParent(nullptr);
  EXPECT_FALSE(view->PageKey(Msg::KeyDown, Vk::Tab)) << "off its form the page keeps its keys";
  EXPECT_TRUE(hooked.empty());
  Application().OnMessage = nullptr;
}

}  // namespace
