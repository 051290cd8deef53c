/*
 * Drives a real web browser control inside a plain window and checks what reaches its client. The
 * fixture creates the view through the factory, puts its window into a form window and runs the
 * message loop until the view is ready. Tests then either navigate and pump messages until an
 * expected event arrives, or call the control's event sink and document host directly. What
 * happened is read back from two recorders, one in the role of the view's client and one behind
 * the loopback server. The view has to be released before the form window is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/win32/WinApi.h"

// After windows.h, which they rest on.
#include <exdispid.h>
#include <shobjidl.h>
#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/win32/ComText.h"
#include "platform/win32/WebBrowserControl.h"
#include "platform/win32/WebBrowserFactory.h"
#include "platform/win32/Win32Handles.h"
#include "tests/win32/LoopbackHttpServer.h"

// The view's events against the system's web browser control itself, in a
// plain window, loading from a web server on the loopback.

namespace {

// Answers as the launcher's windows do: the game's play address and the
// page's commands to the client never load; a window for a client command
// never opens.
class RecordingClient : public IBrowserPeerClient {
 public:
  void PeerReady() override {}
  void PeerBeforeNavigate(const std::string& url, bool& cancel) override {
    // Recorded before the decision, so cancelled addresses are in the list too and tests can tell
    // that the client was asked.
    Navigations.push_back(url);
    cancel = url.starts_with("client://") || url.find("/wg/play") != std::string::npos;
  }
  void PeerNavigateComplete(const std::string& url) override { Completed.push_back(url); }
  void PeerNavigateError(const std::string& url, std::int32_t statusCode) override {
    Errors.emplace_back(url, statusCode);
  }
  void PeerTitleChange(const std::string&) override {}
  void PeerNewWindow(const TPageRequest& request, bool& cancel) override {
    // Refused windows are kept as well, so the size of this list counts the requests and not the
    // windows opened.
    Windows.push_back(request);
    cancel = request.Url.find("client_command") != std::string::npos;
  }
  bool PeerDownload(const TPageRequest&) override { return false; }
  void PeerProcessGone(TWebProcessEnd) override {}
  bool PeerKey(unsigned, std::uintptr_t, std::intptr_t) override { return false; }
  std::int32_t PeerShowMessage(const TPageMessage& message, int& result) override {
    Messages.push_back(message);
    // The answer a player would give by pressing Cancel. Together with the Ok result it settles
    // the box without showing one.
    result = MsgBox::IdCancel;
    return HResult::Ok;
  }

  std::vector<std::string> Navigations;
  std::vector<std::string> Completed;
  std::vector<std::pair<std::string, std::int32_t>> Errors;
  std::vector<TPageRequest> Windows;
  std::vector<TPageMessage> Messages;
};

// A plain top-level window, as a form's.
HWND CreateFormWindow() {
  constexpr wchar_t kWindowClass[] = L"WgqbTestForm";
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  // Runs again for each test in the same process. A repeated registration fails, which does no
  // harm because the class from the first one is still there for CreateWindowExW.
  RegisterClassExW(&windowClass);
  return CreateWindowExW(0, kWindowClass, L"form", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640,
                         480, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// A web server that answers every request with 404 and keeps the paths it was
// asked for.
class RecordingServer {
 public:
  RecordingServer()
      : server_([this](const std::string& path, const TServerConnection& client) {
          // Recorded before the reply goes out, so once a test has seen the 404 for an address,
          // its path is already in the list. The Content-Length of 9 is the length of "not found".
          Record(path);
          client.Send(ResponseHead(404, "Content-Type: text/plain\r\nContent-Length: 9\r\n") +
                      "not found");
        }) {}

  std::string Url(const std::string& path) const { return server_.Url(path); }
  std::vector<std::string> Paths() const {
    // Copies the list under the lock, as the server's handler may add a path while a test reads.
    const std::lock_guard lock(mutex_);
    return paths_;
  }

 private:
  void Record(const std::string& path) {
    const std::lock_guard lock(mutex_);
    paths_.push_back(path);
  }

  mutable std::mutex mutex_;
  std::vector<std::string> paths_;
  // Last: its connections end before the paths go.
  TLoopbackHttpServer server_;
};

class WebBrowserTest : public testing::Test {
 protected:
  WebBrowserTest() : parent_(CreateFormWindow()) {
    view_ = factory_.CreateBrowserPeer(client_, GameBrowserSettings());
    // Relies on this factory making its peers as TWebBrowserControl; the cast itself checks
    // nothing.
    control_ = static_cast<TWebBrowserControl*>(view_.get());
    const auto child = static_cast<HWND>(view_->NativeWidget());
    SetParent(child, parent_);
    MoveWindow(child, 0, 0, 640, 480, TRUE);
    ShowWindow(parent_, SW_SHOWNORMAL);
    // A constructor cannot use the ASSERT macros, which return from the function, so a view that
    // never gets ready is only reported here. Tests that need a working control therefore start
    // with their own check of Usable.
    EXPECT_TRUE(PumpUntil([&] { return view_->Ready(); }));
  }
  ~WebBrowserTest() override {
    // Released first, since destroying the parent also destroys its child windows, and the
    // control's window would go while the view still held it.
    view_.reset();
    DestroyWindow(parent_);
  }

  // Runs the GUI loop until `done`; a failure only after a long wait.
  static bool PumpUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) {
        return false;
      }
      // Waits at most 50 ms, so `done` is looked at again even when no message comes, for example
      // when only another thread has changed something.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      MSG message;
      // Empties the whole queue before the next wait, which wakes for new input only and not for
      // messages an earlier call has already seen. The time limit is checked between these rounds.
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    return true;
  }

  bool ErrorFor(const std::string& url) const {
    return std::ranges::any_of(client_.Errors,
                               [&](const auto& error) { return error.first == url; });
  }

  // Gives the first status recorded for the address, or 0 if there was no error. Since 0 is
  // neither 404 nor negative, the expectations on it also fail when the error is missing.
  std::int32_t StatusOf(const std::string& url) const {
    for (const auto& [errorUrl, status] : client_.Errors) {
      if (errorUrl == url) {
        return status;
      }
    }
    return 0;
  }

  // The control's NewWindow3 as it sends it, its arguments last first.
  bool NewWindow(const std::string& url, DWORD flags, IDispatch*& window) {
    // Both strings stay owned by these objects; the arguments only borrow their pointers, so they
    // are not cleared as variants afterwards.
    const TBstr address(url);
    const TBstr context(server_.Url("/wg/index.html"));
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANTARG arguments[5]{};
    // IDispatch takes positional arguments in reverse: index 0 holds the event's last parameter,
    // the address, and index 4 its first, the place for the new window's object.
    arguments[0].vt = VT_BSTR;
    arguments[0].bstrVal = address.Get();
    arguments[1].vt = VT_BSTR;
    arguments[1].bstrVal = context.Get();
    arguments[2].vt = VT_I4;
    arguments[2].lVal = static_cast<LONG>(flags);
    arguments[3].vt = VT_BYREF | VT_BOOL;
    arguments[3].pboolVal = &cancel;
    arguments[4].vt = VT_BYREF | VT_DISPATCH;
    arguments[4].ppdispVal = &window;
    // Five arguments, none of them named.
    DISPPARAMS parameters{arguments, nullptr, 5, 0};
    control_->Events().Invoke(DISPID_NEWWINDOW3, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr,
                              nullptr, nullptr);
    // The handler answers through the two by-reference arguments. If it stores an object in
    // `window`, the caller owns that reference and must release it.
    return cancel != VARIANT_FALSE;
  }

  // Members are destroyed in reverse order, so COM, declared first, outlives the factory and the
  // view that use it. The client and the server likewise outlive the view.
  const TComScope com_;
  RecordingServer server_;
  RecordingClient client_;
  HWND parent_;
  TWebBrowserFactory factory_;
  std::unique_ptr<IBrowserPeer> view_;
  TWebBrowserControl* control_ = nullptr;
};

TEST_F(WebBrowserTest, TheControlIsInPlaceInItsWindow) {
  ASSERT_TRUE(control_->Usable());
  EXPECT_EQ(GetParent(control_->Window()), parent_);
}

// The URL text reaches the handler as it was written; a cancelled navigation
// never asks the server, so a later one is the only request it sees.
TEST_F(WebBrowserTest, APlayAddressOrAClientCommandIsCancelledBeforeItIsRequested) {
  ASSERT_TRUE(control_->Usable());
  const std::vector<std::string> cancelled = {
      server_.Url("/wg/play.php?server=3&user=player"),
      "client://loadgame|" + server_.Url("/wg/play.php?server=3") + "|3|星樂",
  };
  const std::string after = server_.Url("/after");
  for (const std::string& url : cancelled) {
    view_->Navigate(url);
  }
  view_->Navigate(after);
  // A cancelled navigation has no closing event to wait for, so the error for the last address
  // serves as the mark that the earlier ones have been dealt with.
  ASSERT_TRUE(PumpUntil([&] { return ErrorFor(after); }));
  for (const std::string& url : cancelled) {
    EXPECT_NE(std::ranges::find(client_.Navigations, url), client_.Navigations.end()) << url;
  }
  EXPECT_EQ(server_.Paths(), std::vector<std::string>{"/after"});
  // Stays empty for the last address too, because its 404 is reported as an error and not as a
  // completed navigation.
  EXPECT_TRUE(client_.Completed.empty());
}

// Addresses that are no web page never load in a view, whatever its client
// answers: the player's files stay unseen and no program of the system's
// starts for a page's mail or protocol link.
TEST_F(WebBrowserTest, AnAddressThatIsNoWebPageIsRefusedAfterTheClientSawIt) {
  ASSERT_TRUE(control_->Usable());
  const std::vector<std::string> refused = {
      "file:///C:/windows/win.ini", "FILE:///C:/users/", "mailto:player@example.com",
      "data:text/html,<p>x</p>",    "wgqbtest:open?x=1",
  };
  for (const std::string& url : refused) {
    view_->Navigate(url);
  }
  const std::string after = server_.Url("/after");
  view_->Navigate(after);
  ASSERT_TRUE(PumpUntil([&] { return ErrorFor(after); }));
  // The control names a file by its path.
  EXPECT_EQ(client_.Navigations.size(), refused.size() + 1);
  // The first address was written as a file URL but arrives as a plain path, which is why this
  // test counts the navigations instead of searching for each address.
  EXPECT_EQ(client_.Navigations[0], "C:\\windows\\win.ini");
  // A refusal is silent: the client gets no error for it, only the 404 of the last address.
  for (const auto& [url, status] : client_.Errors) {
    EXPECT_EQ(url, after);
  }
  EXPECT_TRUE(client_.Completed.empty());
  // Searching backwards from position 0 tests the prefix alone, so this asks that the control's
  // location does not begin with "file:".
  EXPECT_EQ(control_->LocationURL().rfind("file:", 0), std::string::npos);
}

TEST_F(WebBrowserTest, AnHttpStatusOrARefusedConnectionReachesTheErrorHandler) {
  ASSERT_TRUE(control_->Usable());
  const std::string missing = server_.Url("/wg/login.php?version=1000");
  view_->Navigate(missing);
  ASSERT_TRUE(PumpUntil([&] { return ErrorFor(missing); }));
  EXPECT_EQ(StatusOf(missing), 404);

  const std::string refused = TLoopbackHttpServer::RefusingUrl("/");
  view_->Navigate(refused);
  ASSERT_TRUE(PumpUntil([&] { return ErrorFor(refused); }));
  // No HTTP status: a failure of the connection itself.
  EXPECT_LT(StatusOf(refused), 0) << std::hex << StatusOf(refused);
}

// A click that opens a window: its first window counts as answering it.
TEST_F(WebBrowserTest, AWindowForAClientCommandIsRefusedAndAnotherOpensInOneOfOurs) {
  ASSERT_TRUE(control_->Usable());
  // Both calls below carry the flag for a first window, so they count as two separate clicks.
  const DWORD kClicked = NWMF_USERINITED | NWMF_FIRST;
  IDispatch* window = nullptr;
  // The client refuses this one because its address contains "client_command". No object may be
  // handed out and no window counted.
  EXPECT_TRUE(NewWindow(server_.Url("/wg/?client_command=share"), kClicked, window));
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(factory_.PopupWindowCount(), 0u);

  EXPECT_FALSE(NewWindow(server_.Url("/shop.html"), kClicked, window));
  ASSERT_NE(window, nullptr);
  // Gives back the reference that came with the object. The window itself must stay open, as the
  // count on the next line shows.
  window->Release();
  EXPECT_EQ(factory_.PopupWindowCount(), 1u);
  ASSERT_EQ(client_.Windows.size(), 2u);
  EXPECT_EQ(client_.Windows[1].Url, server_.Url("/shop.html"));
  EXPECT_EQ(client_.Windows[1].Context, server_.Url("/wg/index.html"));
  // Each click gets a gesture number of its own, and 0 is kept for windows that no click started.
  EXPECT_NE(client_.Windows[1].Gesture, client_.Windows[0].Gesture);
  EXPECT_NE(client_.Windows[1].Gesture, 0u);

  // The page's window closes with the player's close button.
  const HWND popup = FindWindowW(L"WgqbPageWindow", nullptr);
  ASSERT_NE(popup, nullptr);
  // SendMessageW returns after the message has been handled, so the count must already be 0 on the
  // next line. The native window may go a little later, hence the pumping after it.
  SendMessageW(popup, WM_CLOSE, 0, 0);
  EXPECT_EQ(factory_.PopupWindowCount(), 0u);
  EXPECT_TRUE(PumpUntil([] { return FindWindowW(L"WgqbPageWindow", nullptr) == nullptr; }));
}

TEST_F(WebBrowserTest, AWindowThatNoClickStartedComesWithoutAGesture) {
  ASSERT_TRUE(control_->Usable());
  IDispatch* window = nullptr;
  // The result is left unchecked, since the test is about the missing gesture. A window may or may
  // not open, so its object is released only if there is one.
  NewWindow(server_.Url("/ad.html"), 0, window);
  ASSERT_EQ(client_.Windows.size(), 1u);
  EXPECT_EQ(client_.Windows[0].Gesture, 0u);
  if (window != nullptr) {
    window->Release();
  }
}

// The document host that the control asks for its flags and boxes.
template <typename Interface>
void HostOf(TWebBrowserControl& control, TComPtr<Interface>& host) {
  TComPtr<IDispatch> dispatch;
  dispatch.Adopt(control.Dispatch());
  TComPtr<IOleObject> object;
  TComPtr<IOleClientSite> site;
  // Goes from the control's object to its client site and asks the site for the interface; each
  // step runs only if the one before it succeeded. A failed ASSERT leaves this helper but not the
  // test, so callers check `host` themselves.
  ASSERT_TRUE(
      SUCCEEDED(dispatch->QueryInterface(IID_IOleObject, object.PutVoid())) &&
      SUCCEEDED(object->GetClientSite(reinterpret_cast<IOleClientSite**>(site.PutVoid()))) &&
      SUCCEEDED(site->QueryInterface(__uuidof(Interface), host.PutVoid())));
}

TEST_F(WebBrowserTest, TheHostFlagsAreThoseOfTheView) {
  TComPtr<IDocHostUIHandler> host;
  HostOf(*control_, host);
  ASSERT_TRUE(host);
  // The flags under test. The result is masked with them, so other flags the host may set do not
  // matter.
  const DWORD everyFlag = DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_DISABLE_HELP_MENU |
                          DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO |
                          DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE | DOCHOSTUIFLAG_THEME;
  const struct {
    TBrowserSettings settings;
    DWORD flags;
  } cases[] = {
      {LoginBrowserSettings(), everyFlag},
      {GameBrowserSettings(),
       DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE | DOCHOSTUIFLAG_THEME},
      {TBrowserSettings{}, 0},
  };
  // The cases run on one view from all flags down to none, so they also show that new settings
  // replace the earlier ones and do not add to them.
  for (const auto& [settings, flags] : cases) {
    view_->ApplySettings(settings);
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_EQ(host->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.dwFlags & everyFlag, flags);
    // The context menu is the page's own only where the settings leave it.
    POINT where{};
    // S_OK tells the control that the host has dealt with the menu, so none appears; S_FALSE lets
    // the control show its own.
    EXPECT_EQ(host->ShowContextMenu(0, &where, nullptr, nullptr),
              settings.DisabledPopupMenus.rcmAll ? S_OK : S_FALSE);
  }
}

TEST_F(WebBrowserTest, APageBoxIsAnsweredByTheClientWithoutShowingIt) {
  TComPtr<IDocHostShowUI> host;
  HostOf(*control_, host);
  ASSERT_TRUE(host);
  std::wstring text = L"確定要離開嗎?";
  std::wstring caption = L"127.0.0.1";
  LRESULT result = 0;
  EXPECT_EQ(
      host->ShowMessage(parent_, text.data(), caption.data(), MB_OKCANCEL, nullptr, 0, &result),
      S_OK);
  // Started at 0, so this value can only have come from the client's answer, passed on through the
  // host.
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(client_.Messages.size(), 1u);
  EXPECT_EQ(client_.Messages[0].Text, "確定要離開嗎?");
  EXPECT_EQ(client_.Messages[0].Type, static_cast<unsigned>(MB_OKCANCEL));
}

// A page of the user's internet cache, as the control keeps one.
void CachePage(const wchar_t* url) {
  wchar_t file[MAX_PATH] = {};
  // The cache picks the file name and returns it in `file`. The page becomes an entry only with
  // the commit below, after its content has been written.
  ASSERT_TRUE(CreateUrlCacheEntryW(url, 0, L"html", file, 0));
  const TKernelHandle written = OwnHandle(
      CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD count = 0;
  ASSERT_TRUE(WriteFile(written.get(), "<p>", 3, &count, nullptr));
  const FILETIME never{};
  ASSERT_TRUE(CommitUrlCacheEntryW(url, file, never, never, NORMAL_CACHE_ENTRY, nullptr, 0, nullptr,
                                   nullptr));
}

bool Cached(const wchar_t* url) {
  DWORD size = 0;
  // Asks with no buffer on purpose. An existing entry fails for lack of room, while a missing one
  // fails with another error, so the error code tells the two apart.
  GetUrlCacheEntryInfoW(url, nullptr, &size);
  return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

TEST_F(WebBrowserTest, ClearingRemovesTheCachedPagesAndReportsOnTheGuiThread) {
  const wchar_t* const page = L"http://127.0.0.1/wg/cached.html";
  CachePage(page);
  ASSERT_TRUE(Cached(page));
  const DWORD guiThread = GetCurrentThreadId();
  DWORD reportedOn = 0;
  bool finished = false;
  factory_.ClearWebsiteData([&] {
    reportedOn = GetCurrentThreadId();
    finished = true;
  });
  // The report must not come from inside the call, but later through the message loop, even if the
  // work is done at once.
  EXPECT_FALSE(finished);
  ASSERT_TRUE(PumpUntil([&] { return finished; }));
  // The callback may touch GUI state only if it runs on the thread that asked for the clearing.
  EXPECT_EQ(reportedOn, guiThread);
  EXPECT_FALSE(Cached(page));
}

}  // namespace
