#include <gtest/gtest.h>

#include "platform/win32/WinApi.h"

// After windows.h, which they rest on.
#include <exdispid.h>
#include <shobjidl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/uPublicConfig.h"
#include "core/uPublicUnit.h"
#include "platform/Application.h"
#include "platform/win32/ComText.h"
#include "platform/win32/WebBrowserControl.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32NativeChildren.h"
#include "tests/win32/LoopbackHttpServer.h"
#include "tests/win32/Utf8Path.h"
#include "windows/uFormBack.h"
#include "windows/uFormLogin.h"
#include "windows/uFormMain.h"
#include "windows/uFrameWeb.h"

// The launcher's own windows on the Win32 backend with the system's web
// browser control: what the login and game windows' handlers make of the
// control's real events, against a site on the loopback.

namespace {

constexpr char kPlayPath[] = "/play_games/launcher/server/wg/?server=3";
constexpr char kErrorText[] = "您的網絡出現異常，請檢查，謝謝！";

// A site that answers each path with the status given for it (404 for any
// other) and keeps the paths it was asked for.
class RecordingSite {
 public:
  RecordingSite()
      : server_([this](const std::string& path, const TServerConnection& client) {
          const int status = Record(path);
          client.Send(ResponseHead(status, "Content-Type: text/html\r\nContent-Length: 3\r\n") +
                      "<p>");
        }) {}

  std::string Origin() const { return server_.Url(""); }
  void Answer(const std::string& path, int status) {
    const std::lock_guard lock(mutex_);
    statuses_[path] = status;
  }
  int Requests(const std::string& path) const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(std::ranges::count(paths_, path));
  }

 private:
  int Record(const std::string& path) {
    const std::lock_guard lock(mutex_);
    paths_.push_back(path);
    const auto found = statuses_.find(path);
    return found == statuses_.end() ? 404 : found->second;
  }

  mutable std::mutex mutex_;
  std::map<std::string, int> statuses_;
  std::vector<std::string> paths_;
  // Last: its connections end before the paths go.
  TLoopbackHttpServer server_;
};

class LauncherBrowserTest : public testing::Test {
 protected:
  LauncherBrowserTest() {
    Application().Finalize();
    Application().InstallBackend(
        std::make_unique<TWin32Backend>(std::make_unique<TWin32NativeChildren>()));
    Application().Initialize();
    Application().SetMainFormOnTaskBar(true);
  }
  ~LauncherBrowserTest() override {
    // The update checker holds the login window: let it end before the window goes.
    if (FormLogin != nullptr) {
      auto checker = FormLogin->UpdateChecker();
      EXPECT_TRUE(PumpUntil([&] { return checker.expired(); }));
    }
    Application().Finalize();
  }

  // lander.ini with the site as SiteBase; the update checker and the
  // announcements find nothing listening.
  static void Configure(const std::string& siteBase) {
    const std::string nowhere = TLoopbackHttpServer::RefusingUrl("");
    const std::filesystem::path file = PathFromUtf8(IniFilePath(false));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream ini(file, std::ios::binary | std::ios::trunc);
    ini << "[Common]\r\nSiteBase=" << siteBase << "\r\nDownloadBase=" << nowhere
        << "\r\nPopupFeedUrl=" << nowhere << "/popup.xml\r\n";
    ini.close();
    LoadLanderConfig();
  }

  // The back window as the program entry makes it and the loop shows it,
  // which creates the login window.
  static void StartLauncher(const std::string& siteBase) {
    Configure(siteBase);
    Application().CreateForm<TFormBack>();
    FormBack->Show();
    ASSERT_TRUE(PumpUntil([] { return FormLogin != nullptr; }));
  }

  // Runs the GUI loop until `done`; a failure only after a long wait.
  static bool PumpUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) {
        return false;
      }
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    return true;
  }

  static bool ShowsTheError() {
    return FormLogin->lblNavigateInfos.Caption() == kErrorText &&
           Application().HasTimer(FormLogin->Handle(), FormLogin->Handle());
  }

  // A game started from the login page's link to a server.
  void StartGame() {
    site_.Answer("/wg/launcher/&version=1000", 200);
    ASSERT_NO_FATAL_FAILURE(StartLauncher(site_.Origin()));
    ASSERT_TRUE(PumpUntil([&] { return site_.Requests("/wg/launcher/&version=1000") == 1; }));
    FormLogin->browser.Navigate(site_.Origin() + kPlayPath);
    ASSERT_TRUE(PumpUntil([] { return FormMain != nullptr; }));
  }

  static TWebBrowserControl& GameView() {
    return dynamic_cast<TWebBrowserControl&>(FormMain->Frame()->embeddedwb.Peer());
  }

  const TComScope com_;
  RecordingSite site_;
};

// The login page's link to a server's play address opens the game window;
// the login view never asks for it, only the game window does.
TEST_F(LauncherBrowserTest, APlayAddressIsCapturedByTheLoginWindowAndAskedForByTheGameWindow) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  EXPECT_EQ(GamePlayUrl, site_.Origin() + kPlayPath);
  EXPECT_FALSE(FormLogin->Visible());
  EXPECT_FALSE(FormBack->Visible());
  EXPECT_TRUE(FormMain->Visible());
  // The login view reloads its page; the game view asks for the play address.
  ASSERT_TRUE(PumpUntil([&] {
    return site_.Requests(kPlayPath) == 1 && site_.Requests("/wg/launcher/&version=1000") == 2;
  }));
  EXPECT_EQ(site_.Requests(kPlayPath), 1);
}

// A frame of another site cannot borrow the game window with the mark.
TEST_F(LauncherBrowserTest, AMarkedAddressOfAnotherSiteOpensNoGameWindow) {
  RecordingSite elsewhere;
  ASSERT_NO_FATAL_FAILURE(StartLauncher(site_.Origin()));
  const std::string path = "/phish?next=" + site_.Origin() + kPlayPath;
  FormLogin->browser.Navigate(elsewhere.Origin() + path);
  ASSERT_TRUE(PumpUntil([&] { return elsewhere.Requests(path) == 1; }));
  EXPECT_EQ(FormMain, nullptr);
  EXPECT_TRUE(GamePlayUrl.empty() || GamePlayUrl.find(elsewhere.Origin()) == std::string::npos);
}

// Each failed load of the login page shows the error text and asks again
// 5000 ms later.
TEST_F(LauncherBrowserTest, AnErrorStatusOfTheLoginPageReachesTheRetry) {
  const std::string loginPath = "/wg/launcher/&version=1000";
  site_.Answer(loginPath, 404);
  ASSERT_NO_FATAL_FAILURE(StartLauncher(site_.Origin()));
  ASSERT_TRUE(PumpUntil(ShowsTheError));
  site_.Answer(loginPath, 500);
  ASSERT_TRUE(PumpUntil([&] { return site_.Requests(loginPath) == 2; }));
  ASSERT_TRUE(PumpUntil([&] { return site_.Requests(loginPath) == 3; }));
  // The retry clears the error as it asks again; the control reports the third answer after the
  // site has seen the request.
  EXPECT_TRUE(PumpUntil([&] { return FormLogin->NavigateError() && ShowsTheError(); }));
  EXPECT_FALSE(FormLogin->NavigateSuccess());
}

TEST_F(LauncherBrowserTest, ARefusedConnectionReachesTheRetry) {
  ASSERT_NO_FATAL_FAILURE(StartLauncher(TLoopbackHttpServer::RefusingUrl("")));
  ASSERT_TRUE(PumpUntil(ShowsTheError));
  EXPECT_FALSE(FormLogin->NavigateSuccess());
}

// The control's NewWindow3 as it sends it for the player's click, its
// arguments last first; true when it was cancelled.
bool ClickedNewWindow(TWebBrowserControl& view, const std::string& url, const std::string& from) {
  const TBstr address(url);
  const TBstr context(from);
  VARIANT_BOOL cancel = VARIANT_FALSE;
  IDispatch* window = nullptr;
  VARIANTARG arguments[5]{};
  arguments[0].vt = VT_BSTR;
  arguments[0].bstrVal = address.Get();
  arguments[1].vt = VT_BSTR;
  arguments[1].bstrVal = context.Get();
  arguments[2].vt = VT_I4;
  arguments[2].lVal = NWMF_USERINITED | NWMF_FIRST;
  arguments[3].vt = VT_BYREF | VT_BOOL;
  arguments[3].pboolVal = &cancel;
  arguments[4].vt = VT_BYREF | VT_DISPATCH;
  arguments[4].ppdispVal = &window;
  DISPPARAMS parameters{arguments, nullptr, 5, 0};
  view.Events().Invoke(DISPID_NEWWINDOW3, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr,
                       nullptr, nullptr);
  if (window != nullptr) {
    window->Release();
  }
  return cancel != VARIANT_FALSE;
}

TEST_F(LauncherBrowserTest, TheGamePagesWindowForAClientCommandIsRefused) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  const std::string page = site_.Origin() + kPlayPath;
  EXPECT_TRUE(ClickedNewWindow(GameView(), site_.Origin() + "/wg/?client_command=share", page));
  EXPECT_EQ(FindWindowW(L"WgqbPageWindow", nullptr), nullptr);
  EXPECT_FALSE(ClickedNewWindow(GameView(), site_.Origin() + "/shop.html", page));
  EXPECT_NE(FindWindowW(L"WgqbPageWindow", nullptr), nullptr);
}

// The reload command reaches the game window's handler, is cancelled, and
// reloads the game page with its address; text that is no command or no web
// address opens nothing.
TEST_F(LauncherBrowserTest, TheGamePagesLoadgameCommandReloadsTheGameAndNothingElseOpens) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_TRUE(PumpUntil([&] { return site_.Requests(kPlayPath) == 1; }));
  TEmbeddedWB& game = FormMain->Frame()->embeddedwb;
  const std::vector<std::string> ignored = {
      "client://LOADGAME|" + site_.Origin() + "/wg/upper.html",
      "client://loadgame|file:///C:/windows/win.ini",
  };
  for (const std::string& text : ignored) {
    game.Navigate(text);
  }
  game.Navigate("client://loadgame|" + site_.Origin() + "/wg/server4.html");
  ASSERT_TRUE(PumpUntil([&] { return site_.Requests("/wg/server4.html") == 1; }));
  EXPECT_EQ(site_.Requests("/wg/upper.html"), 0);
  EXPECT_EQ(GameView().LocationURL().rfind("file:", 0), std::string::npos);
}

}  // namespace
