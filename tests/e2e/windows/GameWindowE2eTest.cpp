#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "assets/DesignData.h"
#include "core/CommandLine.h"
#include "core/IniFile.h"
#include "core/uPublicConfig.h"
#include "core/uPublicUnit.h"
#include "platform/Application.h"
#include "platform/gtk/GtkX11.h"
#include "platform/gtk/TrayStatusIcon.h"
#include "tests/e2e/app/HeldHttpServer.h"
#include "tests/e2e/browser/GtkHostFixture.h"
#include "tests/e2e/browser/PageScript.h"
#include "tests/e2e/browser/TrayIconPlace.h"
#include "tests/e2e/windows/DemoSiteProcess.h"
#include "windows/InstallerSignature.h"
#include "windows/LauncherPictures.h"
#include "windows/uFormBack.h"
#include "windows/uFormLogin.h"
#include "windows/uFormMain.h"

// The game window as a player meets it: the real launcher windows, web engine, window manager
// and tray on the display stack, against the demo platform site. The test is built once for each
// GTK scale of the display: the forms' places and sizes are logical pixels, the screen's device
// pixels are these times the scale.
namespace wgqb::browsertest {
namespace {

namespace fs = std::filesystem;
namespace input = testsupport::input;
using testsupport::ScreenRect;
using testsupport::XWindowId;

constexpr char kTitle[] = "星樂霧港奇兵錄";
constexpr char kPlayPath[] = "/play_games/launcher/server/wg/";
constexpr int kScale = WGQB_DISPLAY_SCALE;

int Device(int logical) {
  return logical * kScale;
}

// A small window of "another program" in the top-left corner, shown while it lives.
class OtherProgramWindow {
 public:
  OtherProgramWindow() : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)) {
    gtk_window_set_title(GTK_WINDOW(window_), "another program");
    gtk_window_set_default_size(GTK_WINDOW(window_), 200, 100);
    gtk_window_move(GTK_WINDOW(window_), 20, 20);
    gtk_widget_show(window_);
  }
  ~OtherProgramWindow() { gtk_widget_destroy(window_); }
  OtherProgramWindow(const OtherProgramWindow&) = delete;
  OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

  XWindowId Id() const { return X11WindowId(gtk_widget_get_window(window_)); }

 private:
  GtkWidget* window_;
};

class GameWindowE2eTest : public GtkHostTest {
 public:
  static void SetUpTestSuite() {
    DisplayStackTest::SetUpTestSuite(
        {.width = Device(1366), .height = Device(768), .scale = kScale});
  }

 protected:
  void SetUp() override {
    GtkHostTest::SetUp();
    if (!Stack().HasTray()) {
      Stack().StartTray();
    }
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = Stack().Root() / ("game-" + name);
    fs::remove_all(folder_);
    site_ = std::make_unique<DemoSiteProcess>(folder_);
    ASSERT_TRUE(site_->Running());
    Configure();
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
  }

  void TearDown() override {
    RemoveAutoRun(kTitle);
    // The update checker holds the login window: let it end before the windows go.
    if (FormLogin != nullptr) {
      auto checker = FormLogin->UpdateChecker();
      EXPECT_TRUE(WaitFor([&] { return checker.expired(); }, std::chrono::seconds(20)));
    }
    GtkHostTest::TearDown();
    site_.reset();
  }

  // Lines of lander.ini's [Common] beyond the web origins.
  virtual std::string MoreSettings() const { return {}; }

  // lander.ini in the stack's data folder points every web origin at the demo site.
  void Configure() {
    std::ofstream(IniFilePath(false))
        << "[Common]\nSiteBase=" << site_->Origin() << "\nDownloadBase=" << site_->Origin()
        << "\nForumPageUrl=" << site_->Origin() << "/forum/forumdisplay.php?fid=96\n"
        << MoreSettings();
    LoadLanderConfig();
    SetCommandLine({ExecutablePath()});
  }

  // What the program entry does: the icon, then the back window as the main window, shown.
  void StartLauncher() {
    Application().SetMainFormOnTaskBar(true);
    Application().Icon().SetGraphic(DesignPicture(design::kAppIcon256));
    Application().CreateForm<TFormBack>();
    FormBack->Show();
    ASSERT_TRUE(WaitFor([] { return FormLogin != nullptr && FormLogin->NavigateSuccess(); },
                        std::chrono::seconds(20)));
  }

  // The launcher's windows, two web views and the site share a busy machine: allow them time.
  static bool WaitFor(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    return GtkHostTest::WaitFor(done, timeout);
  }

  bool SiteLogged(const std::string& line) const {
    return site_->Log().find(line + "\n") != std::string::npos;
  }
  std::string PlayUrl(int sid) const {
    return site_->Origin() + kPlayPath + "?sid=" + std::to_string(sid);
  }

  static std::string Eval(TEmbeddedWB& browser, const std::string& script) {
    return browsertest::EvaluateInPage(WEBKIT_WEB_VIEW(browser.Peer().NativeWidget()), script,
                                       [](const std::function<bool()>& done) { WaitFor(done); });
  }

  // Logs in through the launcher page, as the player does, up to the server list.
  void LogIn() {
    TEmbeddedWB& login = FormLogin->browser;
    ASSERT_TRUE(
        WaitFor([&] { return !login.Busy() && Eval(login, "document.readyState") == "complete"; }));
    if (Eval(login, "String(!!document.getElementById('password'))") == "true") {
      Eval(login,
           "document.getElementById('account').value = 'captain';"
           "document.getElementById('password').value = 'secret';"
           "document.getElementById('login').click(); 1");
      ASSERT_TRUE(WaitFor([&] { return SiteLogged("GET /wg/launcher/ 200 session"); }));
      ASSERT_TRUE(WaitFor([&] {
        return !login.Busy() &&
               Eval(login, "String(!!document.getElementById('server1'))") == "true";
      }));
    }
  }
  void LogInAndPick(int sid) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    Eval(FormLogin->browser,
         "document.getElementById('server" + std::to_string(sid) + "').click(); 1");
    ASSERT_NO_FATAL_FAILURE(WaitForTheGameWindow());
  }
  void WaitForTheGameWindow() {
    ASSERT_TRUE(WaitFor([] { return FormMain != nullptr; }));
    ASSERT_TRUE(WaitFor([&] { return GameWindow() != 0 && Screen().IsMapped(GameWindow()); }));
  }
  static int GameWindowCount() {
    int count = 0;
    for (TForm* form : Application().Forms()) {
      count += dynamic_cast<TFormMain*>(form) != nullptr;
    }
    return count;
  }

  // The boss key hides the game window to one tray icon; a left click on it
  // brings the window back without making it the active window.
  void BossKeyToTheTrayAndBack() {
    const XWindowId game = GameWindow();
    ClickOn(FormMain->imgBossKey);
    ASSERT_TRUE(WaitFor([&] { return !Screen().IsMapped(game); }));
    auto* icon =
        dynamic_cast<TGtkStatusIconPeer*>(Native().TrayIcons().Find(FormMain->Handle(), 0));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Native().TrayIcons().Count(), 1u);
    // Meanwhile the player works in another program's window, which keeps the
    // keyboard when the game comes back. (The window manager leaves the hidden
    // game window named as the active one until another window takes over.)
    OtherProgramWindow other;
    ASSERT_TRUE(WaitFor([&] { return Screen().IsMapped(other.Id()); }));
    input::Xdotool({"windowactivate", "--sync", std::to_string(other.Id())});
    ASSERT_TRUE(WaitFor([&] { return Screen().ActiveWindow() == other.Id(); }));
    std::optional<ScreenRect> area;
    ASSERT_TRUE(WaitFor([&] { return (area = LaidOutTrayIcon(*icon, Screen())).has_value(); }))
        << "the tray does not lay the icon out";
    input::Click(area->x + area->width / 2, area->y + area->height / 2);
    ASSERT_TRUE(WaitFor([&] { return Screen().IsMapped(game); }))
        << "icons " << Native().TrayIcons().Count() << " visible " << FormMain->Visible() << " at "
        << area->x << "," << area->y << " " << area->width << "x" << area->height;
    EXPECT_EQ(Native().TrayIcons().Count(), 0u);
    ASSERT_TRUE(WaitFor([&] { return Screen().Geometry(game) == Screen().WorkArea(); }))
        << Screen().Geometry(game).x << "," << Screen().Geometry(game).y << " "
        << Screen().Geometry(game).width << "x" << Screen().Geometry(game).height;
    Settle(std::chrono::milliseconds(1000));
    EXPECT_EQ(Screen().ActiveWindow(), std::optional<XWindowId>(other.Id()))
        << "the game window came back activated";
    EXPECT_FALSE(FormMain->Active());
  }

  testsupport::ScreenProbe& Screen() { return Stack().Screen(); }
  static XWindowId GameWindow() {
    return FormMain != nullptr && FormMain->Peer() != nullptr ? FormMain->Peer()->NativeId() : 0;
  }
  // A real click on a control of the game window.
  void ClickOn(const TControl& control) {
    ScreenRect window = Screen().Geometry(GameWindow());
    TPoint at = control.OriginInForm();
    input::Click(window.x + Device(at.X + control.Width() / 2),
                 window.y + Device(at.Y + control.Height() / 2));
  }
  // Screenshots stay after the stack's folder is gone, for a look at what the player saw.
  static std::string ScreenshotPath(const std::string& name) {
    const fs::path folder = fs::path(testing::TempDir()) / "wgqb-game-window";
    fs::create_directories(folder);
    return (folder / (name + ".png")).string();
  }
  void SaveScreenshot(const std::string& name) { Screen().Capture().SavePng(ScreenshotPath(name)); }

  fs::path folder_;
  std::unique_ptr<DemoSiteProcess> site_;
};

TEST_F(GameWindowE2eTest, AServerOpensTheGameOverTheWorkAreaAndItsCommandsWork) {
  ASSERT_NO_FATAL_FAILURE(LogInAndPick(1));
  const XWindowId game = GameWindow();
  ASSERT_TRUE(
      WaitFor([] { return FormMain->lblwebtitle.Caption().starts_with("霧港奇兵錄 - S1 "); },
              std::chrono::seconds(20)));
  ASSERT_TRUE(WaitFor([&] { return Screen().Geometry(game) == Screen().WorkArea(); }));
  EXPECT_FALSE(Screen().IsMapped(FormLogin->Peer()->NativeId()));
  EXPECT_FALSE(Screen().IsMapped(FormBack->Peer()->NativeId()));
  EXPECT_EQ(Screen().FindWindows(kTitle).front(), game);
  // The page shows where the content panel is (the panel is olive, the page's sea is not).
  const ScreenRect content = Screen().Geometry(game);
  EXPECT_TRUE(WaitFor([&] {
    return Screen().Capture().Pixel(content.x + Device(200), content.y + Device(300)) !=
           testsupport::Rgb{128, 128, 0};
  })) << "the game page is not drawn";
  Settle(std::chrono::milliseconds(800));
  SaveScreenshot("game");

  // The page's reload command: another server, through "about:blank".
  TEmbeddedWB& page = FormMain->Frame()->embeddedwb;
  Eval(page, "document.getElementById('cmd-switch').click(); 1");
  ASSERT_TRUE(WaitFor([&] {
    return SiteLogged("GET " + std::string(kPlayPath) + "?sid=2&via=switch 200 session");
  }));
  ASSERT_TRUE(
      WaitFor([] { return FormMain->lblwebtitle.Caption().starts_with("霧港奇兵錄 - S2 "); }));
  EXPECT_EQ(FormMain->RevigateUrl(), PlayUrl(2) + "&via=switch");
  EXPECT_EQ(FormMain->lblBackservicelist.Left(),
            FormMain->lblwebtitle.Left() + FormMain->lblwebtitle.Width() + 10);

  // Page dialogs are answered without a box; a confirmation counts as declined.
  Eval(page, "document.getElementById('dlg-confirm').click(); 1");
  ASSERT_TRUE(WaitFor(
      [&] { return SiteLogged("GET /demo/event?name=confirm&value=declined 204 session"); }));

  // Keys reach the page: nothing of the launcher takes them first.
  const ScreenRect shown = Screen().Geometry(game);
  input::Click(shown.x + Device(200), shown.y + Device(300));
  Eval(page, "document.getElementById('chat').focus(); 1");
  struct Key {
    const char* keysym;
    const char* pageName;
  };
  const Key keys[] = {{"Tab", "Tab"},
                      {"Return", "Enter"},
                      {"BackSpace", "Backspace"},
                      {"Left", "ArrowLeft"},
                      {"Up", "ArrowUp"},
                      {"Right", "ArrowRight"},
                      {"Down", "ArrowDown"},
                      {"Delete", "Delete"},
                      {"ctrl+a", "Ctrl%2Ba"},
                      {"ctrl+Left", "Ctrl%2BArrowLeft"}};
  for (const Key& key : keys) {
    SCOPED_TRACE(key.keysym);
    input::PressKey(key.keysym);
    EXPECT_TRUE(WaitFor([&] {
      return site_->Log().find(std::string("GET /demo/event?name=key&value=") + key.pageName +
                               " ") != std::string::npos;
    })) << site_->Log().substr(site_->Log().size() > 600 ? site_->Log().size() - 600 : 0);
  }

  ASSERT_NO_FATAL_FAILURE(BossKeyToTheTrayAndBack());

  // Restore and maximise again with the title bar's button.
  ClickOn(FormMain->imgMax);
  const TRect restored =
      TRect::FromSize((Screen().ScreenSize().width / kScale - 1026) / 2, 2, 1026, 717);
  const ScreenRect restoredOnScreen{Device(restored.Left), Device(restored.Top),
                                    Device(restored.Width()), Device(restored.Height())};
  // The form lays its title bar out from the size the window manager reports: wait for both.
  ASSERT_TRUE(WaitFor([&] {
    return Screen().Geometry(game) == restoredOnScreen && FormMain->BoundsRect() == restored;
  })) << Screen().Geometry(game).x
      << "," << Screen().Geometry(game).y << " " << Screen().Geometry(game).width << "x"
      << Screen().Geometry(game).height;
  SaveScreenshot("restored");
  ClickOn(FormMain->imgMax);
  ASSERT_TRUE(WaitFor([&] { return Screen().Geometry(game) == Screen().WorkArea(); }));

  // Back to the server list: the launcher windows come back and the player picks again.
  ClickOn(FormMain->lblBackservicelist);
  ASSERT_TRUE(WaitFor([] { return FormMain == nullptr; }));
  ASSERT_TRUE(WaitFor([&] { return Screen().IsMapped(FormLogin->Peer()->NativeId()); }));
  EXPECT_TRUE(WaitFor([&] { return Screen().IsMapped(FormBack->Peer()->NativeId()); }));
  EXPECT_FALSE(Screen().IsMapped(game));
  ASSERT_NO_FATAL_FAILURE(LogInAndPick(3));
  ASSERT_TRUE(
      WaitFor([&] { return SiteLogged("GET " + std::string(kPlayPath) + "?sid=3 200 session"); }));
}

// Presses Return on each message box in turn that appears while the GUI thread
// is inside it, one box per screenshot path, and saves what the screen showed.
class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer(std::string displayName, std::vector<std::string> screenshots)
      : screenshots_(std::move(screenshots)),
        thread_([this, display = std::move(displayName)] { AnswerAll(display); }) {}
  ~MessageBoxAnswerer() { thread_.join(); }
  int Answered() const { return answered_; }

 private:
  void AnswerAll(const std::string& display) {
    testsupport::ScreenProbe probe(display);
    for (const std::string& screenshot : screenshots_) {
      std::vector<XWindowId> boxes;
      if (!testsupport::WaitUntil(
              [&] {
                boxes = probe.MappedWindowsOfType("_NET_WM_WINDOW_TYPE_DIALOG");
                return !boxes.empty();
              },
              std::chrono::seconds(30))) {
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      probe.Capture().SavePng(screenshot);
      input::PressKey("Return");
      testsupport::WaitUntil([&] { return !probe.IsMapped(boxes.front()); },
                             std::chrono::seconds(10));
      ++answered_;
    }
  }

  std::vector<std::string> screenshots_;
  std::atomic<int> answered_ = 0;
  std::thread thread_;
};

TEST_F(GameWindowE2eTest, SettingsMenuRefreshesTogglesTheSessionStartAndClearingLogsOut) {
  ASSERT_NO_FATAL_FAILURE(LogInAndPick(1));
  const XWindowId game = GameWindow();
  ASSERT_TRUE(
      WaitFor([] { return FormMain->lblwebtitle.Caption().starts_with("霧港奇兵錄 - S1 "); },
              std::chrono::seconds(20)));
  ASSERT_TRUE(WaitFor([&] { return Screen().Geometry(game) == Screen().WorkArea(); }));
  const std::string firstVisit = "GET " + std::string(kPlayPath) + "?sid=1 200 session";
  auto visits = [&] {
    const std::string log = site_->Log();
    int count = 0;
    for (auto at = log.find(firstVisit); at != std::string::npos;
         at = log.find(firstVisit, at + 1)) {
      ++count;
    }
    return count;
  };
  ASSERT_EQ(visits(), 1);

  auto openMenu = [&] {
    std::vector<XWindowId> menus;
    auto menuShown = [&] {
      menus = Screen().MappedWindowsOfType("_NET_WM_WINDOW_TYPE_POPUP_MENU");
      return !menus.empty();
    };
    // A click that arrives while the previous menu still lets go of its
    // pointer grab can be lost on a loaded machine: click again then.
    for (int attempt = 0; attempt < 3 && menus.empty(); ++attempt) {
      ClickOn(FormMain->imgSetting);
      WaitFor(menuShown, std::chrono::seconds(5));
    }
    EXPECT_FALSE(menus.empty());
    return menus.empty() ? ScreenRect{} : Screen().Geometry(menus.front());
  };
  auto choose = [&](int item) {
    for (int i = 0; i <= item; ++i) {
      input::PressKey("Down");
    }
    input::PressKey("Return");
  };

  // The menu opens under the button, 25 px below its top.
  const ScreenRect window = Screen().Geometry(game);
  ScreenRect menu = openMenu();
  SaveScreenshot("settings-menu");
  EXPECT_EQ(menu.x, window.x + window.width - Device(210));
  EXPECT_EQ(menu.y, window.y + Device(27));
  choose(0);
  ASSERT_TRUE(WaitFor([&] { return visits() == 2; }));

  openMenu();
  choose(2);
  ASSERT_TRUE(WaitFor([] { return IsAutoRunSet(); }));
  EXPECT_EQ(TIniFile(IniFilePath(false)).ReadString("Operate", "ManualAutoRun", ""), "1");
  openMenu();
  choose(2);
  ASSERT_TRUE(WaitFor([] { return !IsAutoRunSet(); }));

  {
    MessageBoxAnswerer answerer(Stack().DisplayName(), {ScreenshotPath("cache-cleared")});
    openMenu();
    choose(1);
    ASSERT_TRUE(WaitFor([&] { return answerer.Answered() == 1; }));
    Settle();
  }
  // The session cookie went with the cache: the game page no longer knows the player.
  openMenu();
  choose(0);
  ASSERT_TRUE(WaitFor([&] { return SiteLogged("GET " + std::string(kPlayPath) + "?sid=1 403"); }));
}

// A double click on a server link reports the link twice, the second time
// while the first game window is being made.
TEST_F(GameWindowE2eTest, ADoubleClickOnAServerLinkOpensOneGameWindowThatStillHidesToTheTray) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  const std::string centre =
      Eval(FormLogin->browser,
           "var r = document.getElementById('server2').getBoundingClientRect();"
           "Math.round(r.left + r.width / 2) + ' ' + Math.round(r.top + r.height / 2)");
  int x = 0;
  int y = 0;
  ASSERT_EQ(std::sscanf(centre.c_str(), "%d %d", &x, &y), 2) << centre;
  const ScreenRect login = Screen().Geometry(FormLogin->Peer()->NativeId());
  const TRect page = FormLogin->browser.BoundsRect();
  input::DoubleClick(login.x + Device(page.Left + x), login.y + Device(page.Top + y));
  ASSERT_NO_FATAL_FAILURE(WaitForTheGameWindow());
  ASSERT_TRUE(
      WaitFor([] { return FormMain->lblwebtitle.Caption().starts_with("霧港奇兵錄 - S2 "); },
              std::chrono::seconds(20)));
  Settle(std::chrono::milliseconds(1000));
  EXPECT_EQ(GameWindowCount(), 1);
  int shown = 0;
  for (XWindowId window : Screen().FindWindows(kTitle)) {
    shown += Screen().IsMapped(window);
  }
  EXPECT_EQ(shown, 1) << "one game window and nothing else of the launcher on screen";
  ASSERT_NO_FATAL_FAILURE(BossKeyToTheTrayAndBack());
}

// The version file arrives only when the test lets it, and offers a newer
// build whose installer is not there.
class GameWindowUpdateE2eTest : public GameWindowE2eTest {
 protected:
  GameWindowUpdateE2eTest() {
    updates_.Answer(kVersionPath,
                    HttpResponse(200, "[version]\ncurrentversion=1.0.0.5\nsignature=AAAA\n"), 0);
  }
  std::string MoreSettings() const override {
    return "VersionCheck=" + updates_.Url(kVersionPath) +
           "\nVersionDownLoad=" + updates_.Url(kInstallerPath) +
           "\nUpdatePublicKey=" + GenerateSigningKeys().PublicKey + "\n";
  }

  static constexpr const char* kVersionPath = "/app.ini";
  static constexpr const char* kInstallerPath = "/Setup";
  HeldHttpServer updates_;
};

TEST_F(GameWindowUpdateE2eTest, AnUpdateFailingDuringAGameLeavesTheLauncherHiddenAndTheGameAlone) {
  ASSERT_NO_FATAL_FAILURE(LogInAndPick(1));
  const XWindowId game = GameWindow();
  ASSERT_TRUE(WaitFor([&] { return Screen().Geometry(game) == Screen().WorkArea(); }));
  ASSERT_EQ(updates_.Requests(kVersionPath), 1);

  // A slow network: the version answer comes while the game runs. The player
  // confirms the update, and its download fails.
  {
    MessageBoxAnswerer answerer(Stack().DisplayName(),
                                {ScreenshotPath("update-offer"), ScreenshotPath("update-failed")});
    updates_.Release();
    ASSERT_TRUE(WaitFor([&] { return answerer.Answered() == 2; }, std::chrono::seconds(40)));
  }
  auto checker = FormLogin->UpdateChecker();
  ASSERT_TRUE(WaitFor([&] { return checker.expired(); }));
  EXPECT_EQ(updates_.Requests(kInstallerPath), 1);
  Settle(std::chrono::milliseconds(1000));
  SaveScreenshot("update-failed-during-game");
  EXPECT_FALSE(Screen().IsMapped(FormLogin->Peer()->NativeId()));
  EXPECT_FALSE(Screen().IsMapped(FormBack->Peer()->NativeId()));
  EXPECT_FALSE(FormLogin->Visible());
  EXPECT_FALSE(FormBack->Visible());
  EXPECT_TRUE(Screen().IsMapped(game));
  EXPECT_EQ(Screen().Geometry(game), Screen().WorkArea());
  EXPECT_EQ(GameWindowCount(), 1);
}

}  // namespace
}  // namespace wgqb::browsertest
