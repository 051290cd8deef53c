#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Browser.h"
#include "platform/Form.h"
#include "platform/Panel.h"
#include "tests/support/headless/FakeBrowserTray.h"
#include "tests/support/headless/HeadlessApp.h"

namespace {

class EmbeddedBrowserTest : public ::testing::Test {
 protected:
  EmbeddedBrowserTest() {
    auto children = std::make_unique<FakeNativeChildren>();
    fakes = children.get();
    app.Backend().SetNativeChildFactory(std::move(children));
    form = &Application().NewForm<TForm>();
    form->SetBounds(100, 100, 1024, 768);
    browser = &form->Own<TEmbeddedWB>();
    view = fakes->LastView();
  }

  const HeadlessWindow::ChildPlacement& Placement() {
    return HeadlessApp::WindowOf(*form).NativeChildren().at(view);
  }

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
    EXPECT_EQ(wnd, browser->Handle());
    result = MsgBox::IdCancel;
    return HResult::Ok;
  };
  EXPECT_TRUE(view->PageOpensWindow("http://h/?client_command=1", 1));
  EXPECT_FALSE(view->PageOpensWindow("http://h/page", 2));
  int result = 0;
  EXPECT_EQ(view->PageShowsMessage("sure?", MsgBox::OkCancel, result), HResult::Ok);
  EXPECT_EQ(result, MsgBox::IdCancel);
}

// The engine calls the handlers from its own C frames: an exception must
// end there, and what the handler decided before it threw still holds.
TEST_F(EmbeddedBrowserTest, AHandlerThatThrowsNeverReachesTheEngine) {
  const auto fail = [] { throw std::runtime_error("handler fails"); };
  browser->OnBeforeNavigate2 = [&](TComponent*, const std::string& url, bool& cancel) {
    cancel = url == "http://h/a";
    fail();
  };
  browser->OnNavigateComplete2 = [&](TComponent*, const std::string&) { fail(); };
  browser->OnNavigateError = [&](TComponent*, const std::string&, std::int32_t, bool&) { fail(); };
  browser->OnTitleChange = [&](TComponent*, const std::string&) { fail(); };
  browser->OnNewWindow3 = [&](TComponent*, bool&, const std::string&, const std::string&) {
    fail();
  };
  browser->OnShowMessage = [&](TComponent*, THandle, const std::string&, const std::string&,
                               unsigned,
                               int&) -> std::int32_t { throw std::runtime_error("handler fails"); };

  EXPECT_NO_THROW(EXPECT_TRUE(view->PageNavigates("http://h/a")));
  EXPECT_NO_THROW(view->PageFails("http://h/b", 500));
  EXPECT_NO_THROW(view->PageTitle("t"));
  EXPECT_NO_THROW(view->PageOpensWindow("http://h/w", 1));
  int result = 0;
  EXPECT_NO_THROW(EXPECT_NE(view->PageShowsMessage("hi", MsgBox::Ok, result), HResult::Ok));
}

// A page opens a window only for a web address, in answer to the player (one
// window for each click or key press), and only while few are open.
TEST_F(EmbeddedBrowserTest, APageOpensAWindowOnlyForTheFirstRequestOfEachGesture) {
  struct Request {
    std::string url;
    std::uint64_t gesture;
    bool opens;
  };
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
    EXPECT_EQ(view->PageOpensWindow(r.url, r.gesture), !r.opens);
  }
  EXPECT_EQ(fakes->OpenedWindows,
            (std::vector<std::string>{"http://h/click", "HTTPS://h/second-click", "http://h/third",
                                      "http://h/fourth"}));
  fakes->OpenedWindows.pop_back();
  EXPECT_FALSE(view->PageOpensWindow("http://h/after-one-closed", 5));
}

// A window that the handler cancels spends no gesture.
TEST_F(EmbeddedBrowserTest, ACancelledWindowLeavesTheGestureForTheNext) {
  browser->OnNewWindow3 = [](TComponent*, bool& cancel, const std::string&,
                             const std::string& url) { cancel = url.ends_with("command"); };
  EXPECT_TRUE(view->PageOpensWindow("http://h/command", 7));
  EXPECT_FALSE(view->PageOpensWindow("http://h/page", 7));
  EXPECT_TRUE(view->PageOpensWindow("http://h/page-again", 7));
}

TEST_F(EmbeddedBrowserTest, OnlyAPlayersDownloadOfAWebAddressGoesToTheDesktopsBrowser) {
  EXPECT_FALSE(view->PageDownloads("http://h/attachment", 0));
  EXPECT_FALSE(view->PageDownloads("file:///home/player/notes.txt", 1));
  EXPECT_FALSE(view->PageDownloads("data:application/octet-stream,x", 1));
  EXPECT_FALSE(view->PageDownloads("blob:http://h/1", 1));
  EXPECT_TRUE(view->PageDownloads("https://h/client.zip", 1));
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
  view->PageProcessGone(TWebProcessEnd::Crashed);
  view->PageProcessGone(TWebProcessEnd::Unresponsive);
  EXPECT_EQ(seen,
            (std::vector<TWebProcessEnd>{TWebProcessEnd::Crashed, TWebProcessEnd::Unresponsive}));
}

TEST_F(EmbeddedBrowserTest, OperationsGoToTheEngine) {
  browser->Navigate("about:blank");
  browser->Navigate("");
  browser->Refresh();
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
  browser->SetSilent(false);
  EXPECT_FALSE(view->Settings.Silent);
}

TEST_F(EmbeddedBrowserTest, TheViewFollowsTheControlsPlaceOnItsForm) {
  browser->SetParent(form);
  browser->SetBounds(403, 223, 522, 288);
  EXPECT_EQ(Placement().Bounds, (TRect{403, 223, 925, 511}));
  EXPECT_TRUE(Placement().Visible);

  // Out of sight keeps its size.
  browser->SetBounds(-925, -511, 522, 288);
  EXPECT_EQ(Placement().Bounds, (TRect{-925, -511, -403, -223}));

  browser->Hide();
  EXPECT_FALSE(Placement().Visible);

  auto& panel = form->Own<TPanel>();
  panel.SetParent(form);
  panel.SetBounds(0, 30, 696, 404);
  browser->Show();
  browser->SetParent(&panel);
  browser->SetAlign(TAlign::Client);
  EXPECT_EQ(Placement().Bounds, (TRect{0, 30, 696, 434}));
}

TEST_F(EmbeddedBrowserTest, ThePagesWindowLiesInsideTheBrowserWhichLiesInsideItsForm) {
  browser->SetParent(form);
  browser->SetBounds(0, 0, 10, 10);
  EXPECT_TRUE(Application().IsChild(browser->Handle(), view->TargetHandle));
  EXPECT_TRUE(Application().IsChild(form->Handle(), view->TargetHandle));
  EXPECT_FALSE(Application().IsChild(browser->Handle(), form->Handle()));

  TMsg key{view->TargetHandle, Msg::KeyDown, Vk::Tab, 0};
  EXPECT_EQ(browser->Application().TranslateAccelerator(key), HResult::Ok);
  view->TakesAccelerators = false;
  EXPECT_EQ(browser->Application().TranslateAccelerator(key), HResult::False);
  EXPECT_EQ(view->Accelerators.size(), 2u);
}

TEST_F(EmbeddedBrowserTest, DestroyingTheBrowserRemovesItsView) {
  browser->SetParent(form);
  browser->SetBounds(0, 0, 10, 10);
  form->FreeComponent(*browser);
  EXPECT_TRUE(HeadlessApp::WindowOf(*form).NativeChildren().empty());
  EXPECT_TRUE(fakes->Views().empty());
}

TEST_F(EmbeddedBrowserTest, ClearCacheRunsFromAWorkerThroughAnyBrowser) {
  std::thread worker([] { TEmbeddedWB::ClearCache(); });
  worker.join();
  EXPECT_EQ(fakes->Clears, 1);
  TEmbeddedWB::SetDataFolder("/tmp/web");
  EXPECT_EQ(fakes->DataFolder, "/tmp/web");
}

}  // namespace
