/*
 * Runs the launcher against a local demo site on a real display and judges it from outside: by the
 * windows on screen, the files on disk, the processes in /proc and the text of two logs. The
 * site's log shows what the pages asked for or reported, the launcher's log why something was
 * refused or reloaded. A test starts the site first, because the launcher is configured with the
 * site's origin, then waits for the login page before it clicks. Checks that something did not
 * happen come after proof that the page tried it, and often after a short pause. The fixture keeps
 * the current launcher windows in windows_, which the click helpers use.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/windows/LauncherE2eFixture.h"

// Hostile pages of the demo site in the launcher's login and game pages, and an unlucky
// player's web process: what the player sees of each on the real engine and desktop.
namespace {

// Places in the login window over the hostile pages' two halves, and the server list's logout.
constexpr Spot kLeftHalf{520, 360};
// In the page used by the stuck page test, a click here makes the page report name=answered, while
// the left half opens the game window.
constexpr Spot kRightHalf{800, 360};
constexpr Spot kLogoutLink{885, 242};

int Count(const std::string& text, const std::string& part) {
  return Occurrences(text, part);
}

// The regular files directly in a folder, with their content.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      // The whole content is kept, so comparing two of these maps with == reveals a file that was
      // added, removed or overwritten.
      files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
  }
  return files;
}

// The engine's web processes among the descendants of pid.
std::vector<pid_t> WebProcessesUnder(pid_t pid) {
  std::map<pid_t, pid_t> parents;
  std::map<pid_t, std::string> names;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    // /proc also holds entries that are not processes, such as "self"; names made of digits alone
    // are process ids, which keeps std::stoi below from failing on other text.
    if (name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // The name stands in parentheses and may contain ')' itself, so the last one ends it: "12 (a)
    // b) S 7" gives the name "a) b", state S and parent 7. A process that ended since the listing
    // leaves an empty line and is skipped.
    const auto close = line.rfind(')');
    if (close == std::string::npos) {
      continue;
    }
    const auto open = line.find('(');
    const pid_t child = std::stoi(name);
    names[child] = line.substr(open + 1, close - open - 1);
    // Skips the parenthesis and the space after it, so that the state letter and then the parent
    // id are read first.
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    parents[child] = parent;
  }
  std::vector<pid_t> found;
  for (const auto& [child, name] : names) {
    // Linux cuts a process name to 15 characters, so "WebKitWebProcess", which has 16, appears
    // without its last letter.
    if (!name.starts_with("WebKitWebProces")) {
      continue;
    }
    // Climbs from the parent upwards, so a web process counts even when helper processes stand
    // between it and the launcher. A parent missing from the snapshot reads as 0 from the map,
    // which ends the climb just as process 1 does.
    for (pid_t up = parents[child]; up > 1; up = parents[up]) {
      if (up == pid) {
        found.push_back(child);
        break;
      }
    }
  }
  return found;
}

bool ProcessExists(pid_t pid) {
  // A process that has ended keeps its /proc entry until its parent collects it, so this turns
  // false only after that too.
  return fs::exists("/proc/" + std::to_string(pid) + "/stat");
}

class PageSafetyE2eTest : public LauncherE2eTest {
 protected:
  // The ASSERT lines leave only this function, not the test that called it. Callers therefore wrap
  // it in ASSERT_NO_FATAL_FAILURE, so that a failed start also ends the test.
  void StartOn(const DemoSiteProcess& site, const std::string& target) {
    ConfigureLoginPage(site.Origin(), target);
    Start({}, {"WGQB_DEBUG=browser"});
    windows_ = WaitForLauncherWindows();
    ASSERT_NE(windows_.login, 0u);
    ASSERT_TRUE(WaitUntil([&] { return PageShown(windows_); }, 30s)) << "the login page";
  }
  std::string Foreign(const DemoSiteProcess& site) const {
    return "http://localhost:" + std::to_string(site.Port());
  }
  // The one web process that runs the launcher's pages.
  pid_t WebProcess() {
    std::vector<pid_t> found;
    // EXPECT rather than ASSERT, because googletest's fatal checks can't be used in a function
    // that returns a value. Waiting for exactly one rides out moments with no web process or with
    // two.
    EXPECT_TRUE(
        WaitUntil([&] { return (found = WebProcessesUnder(launcher_->Pid())).size() == 1; }, 10s))
        << found.size() << " web processes";
    return found.empty() ? 0 : found.front();
  }
  // Gives 0 when no window came in time; callers check for that before they use the id.
  XWindowId WaitForGameWindow() {
    std::optional<XWindowId> game;
    EXPECT_TRUE(WaitUntil([&] { return (game = FindGameWindow()).has_value(); }, 30s))
        << "no game window";
    return game.value_or(0);
  }
  void CloseGameWindow(XWindowId game) {
    ScreenRect area = Screen().Geometry(game);
    // The button is found from the right edge, so the window's width doesn't matter. If Device
    // left the numbers unchanged, a window at x 100 with width 800 would be clicked at x 881.
    input::Click(area.x + area.width - Device(19), area.y + Device(14));
  }
  void CloseLauncher() {
    ClickOn(windows_, kCloseButton);
    // Waiting for the exit also means that a log read after this call holds everything the
    // launcher wrote, which the tests that count its lines rely on.
    EXPECT_EQ(launcher_->WaitForExit(15s), 0) << LauncherLog();
  }

  // Set again after a game window closes, before the next click on the login window.
  LauncherWindows windows_;
};

TEST_F(PageSafetyE2eTest, DownloadsWithoutAClickLeaveThePlayersFilesAndAClickGoesToTheBrowser) {
  DemoSiteProcess site(folder_ / "site");
  ASSERT_TRUE(site.Running());
  // The engine saves into the XDG download folder, or the home folder where none is set.
  const fs::path home = std::getenv("HOME");
  const fs::path downloads = home / "Downloads";
  fs::create_directories(downloads);
  // The same names that the page will ask for are planted in both folders, so a download that
  // overwrites a file shows as well as one that adds a new one.
  for (const fs::path& folder : {home, downloads}) {
    for (const char* name : {"notes.txt", "report.txt", "main.txt"}) {
      std::ofstream(folder / name) << "the player's own " << name << "\n";
    }
  }
  const auto homeBefore = FilesIn(home);
  const auto downloadsBefore = FilesIn(downloads);

  ASSERT_NO_FATAL_FAILURE(StartOn(site, "/demo/hostile/downloads?foreign=" + Foreign(site)));
  ASSERT_TRUE(WaitUntil([&] { return Count(site.Log(), "name=downloads-tried") == 1; }, 20s));
  const std::string log = site.Log();
  // Unchanged files prove something only if the attachments were really requested and answered, so
  // that is checked first.
  for (const char* name : {"notes.txt", "report.txt", "main.txt"}) {
    EXPECT_NE(log.find(std::string("GET /demo/hostile/attachment?name=") + name + " 200"),
              std::string::npos)
        << "the page asked for " << name << "\n"
        << log;
  }
  // A file that must not appear can't be waited for; the pause gives a late write time to show.
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(FilesIn(home), homeBefore);
  EXPECT_EQ(FilesIn(downloads), downloadsBefore);

  // The player's own click hands the address to the desktop's browser, and writes nothing.
  ClickOn(windows_, kLeftHalf);
  ASSERT_TRUE(WaitUntil([&] { return !OpenedUrl().empty(); }, 60s)) << LauncherLog();
  EXPECT_EQ(OpenedUrl(), site.Origin() + "/demo/hostile/attachment?name=clicked.txt");
  EXPECT_EQ(FilesIn(home), homeBefore);
  EXPECT_EQ(FilesIn(downloads), downloadsBefore);
  EXPECT_TRUE(PageShown(windows_)) << "the page stays";

  CloseLauncher();
  const std::string launcherLog = LauncherLog();
  // The launcher's line has no query after the path, so one search text covers all three names. It
  // is a lower bound because the clicked attachment may add a line of its own.
  EXPECT_GE(Count(launcherLog, "/demo/hostile/attachment from "), 3) << launcherLog;
  EXPECT_GE(Count(launcherLog, " refused: no click or key press of the player started it"), 3)
      << launcherLog;
  EXPECT_NE(launcherLog.find(" handed to the desktop's browser"), std::string::npos);
}

TEST_F(PageSafetyE2eTest, AHundredWindowsAtLoadOpenNoneAndAClickOpensOne) {
  DemoSiteProcess site(folder_ / "site");
  ASSERT_TRUE(site.Running());
  ASSERT_NO_FATAL_FAILURE(StartOn(site, "/demo/hostile/windows?page=1"));
  ASSERT_TRUE(WaitUntil([&] { return Count(site.Log(), "name=windows-tried") == 1; }, 20s));
  // The space after the 0 ends the value, so the page itself counted no opened window.
  EXPECT_NE(site.Log().find("name=windows-tried&opened=0 "), std::string::npos) << site.Log();
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(VisibleWindowsOf(launcher_->Pid()).size(), 2u) << "the back and login windows";
  EXPECT_EQ(site.Log().find("GET /wg/?flood="), std::string::npos);

  // One click: no window for the non-web addresses, one for the first web page, and none for
  // the second one that the same click asks for.
  ClickOn(windows_, kLeftHalf);
  ASSERT_TRUE(
      WaitUntil([&] { return site.Log().find("GET /wg/?click=1 ") != std::string::npos; }, 15s));
  // Waits for the third window, then looks again a second later: a fourth one from the same click
  // might come after the count first reached three.
  EXPECT_TRUE(WaitUntil([&] { return VisibleWindowsOf(launcher_->Pid()).size() == 3u; }, 10s));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(VisibleWindowsOf(launcher_->Pid()).size(), 3u);
  EXPECT_EQ(site.Log().find("GET /wg/?click=2"), std::string::npos);
  SaveScreenshot("page-safety-one-window");

  CloseLauncher();
  const std::string log = LauncherLog();
  // One hundred attempts at load and at least one from the click make 101; the hundred at load
  // must each have been refused for want of a click.
  EXPECT_GE(Count(log, "new window for http://127.0.0.1:"), 101) << log;
  EXPECT_GE(Count(log, " refused: no click or key press of the player started it"), 100) << log;
  EXPECT_GE(Count(log, " refused: not a web address"), 1) << log;
  EXPECT_NE(log.find(" refused: the player's click or key press has already opened a window"),
            std::string::npos)
      << log;
}

TEST_F(PageSafetyE2eTest, ACrossOriginFramesMarkedAddressOpensNoGameWindow) {
  DemoSiteProcess site(folder_ / "site");
  ASSERT_TRUE(site.Running());
  ASSERT_NO_FATAL_FAILURE(StartOn(site, "/demo/hostile/frame-play?foreign=" + Foreign(site)));
  // The game's address is here only the value of next inside the frame's own address. Once this
  // request is logged the frame has loaded, so a missing game window afterwards means something.
  const std::string phish =
      "GET /demo/hostile/phish?next=" + site.Origin() + "/play_games/launcher/server/wg/?sid=1 ";
  ASSERT_TRUE(WaitUntil([&] { return site.Log().find(phish) != std::string::npos; }, 20s))
      << site.Log();
  std::this_thread::sleep_for(2s);
  EXPECT_FALSE(FindGameWindow().has_value());
  EXPECT_TRUE(FindLauncherWindows().has_value()) << "the launcher stays as it was";
  CloseLauncher();
}

TEST_F(PageSafetyE2eTest, TheLogoutReachesThePlatformBeforeTheLauncherPage) {
  DemoSiteProcess site(folder_ / "site");
  ASSERT_TRUE(site.Running());
  Configure(site.Origin());
  Start();
  windows_ = WaitForLauncherWindows();
  ASSERT_TRUE(WaitUntil([&] { return PageShown(windows_); }, 30s));
  std::this_thread::sleep_for(500ms);
  ClickOn(windows_, kAccountField);
  std::this_thread::sleep_for(300ms);
  input::Xdotool({"type", "--delay", "30", "captain"});
  ClickOn(windows_, kPasswordField);
  std::this_thread::sleep_for(300ms);
  input::Xdotool({"type", "--delay", "30", "secret"});
  input::PressKey("Return");
  // The word session at the end of the line marks a request that carried the login, so this waits
  // until the player is logged in.
  ASSERT_TRUE(WaitUntil(
      [&] { return site.Log().find("GET /wg/launcher/ 200 session") != std::string::npos; }, 15s));
  std::this_thread::sleep_for(1500ms);

  ClickOn(windows_, kLogoutLink);
  // The logout must still carry the session when it reaches the site; without it the platform
  // could not tell whose login to end.
  const std::string logout = "GET /login/logout/?forward=/wg/launcher/ 303 session";
  ASSERT_TRUE(WaitUntil([&] { return site.Log().find(logout) != std::string::npos; }, 15s))
      << "the platform never saw the logout\n"
      << site.Log();
  const auto logoutAt = site.Log().find(logout);
  // The search starts at the logout, so launcher pages loaded earlier don't count. The line break
  // right after 200 excludes lines ending in "200 session", which leaves only a page loaded
  // without a login.
  ASSERT_TRUE(WaitUntil(
      [&] { return site.Log().find("GET /wg/launcher/ 200\n", logoutAt) != std::string::npos; },
      15s))
      << "no launcher page, without a session, after the logout\n"
      << site.Log();
  EXPECT_TRUE(WaitUntil([&] { return PageShown(windows_); }, 10s));
  CloseLauncher();
}

TEST_F(PageSafetyE2eTest, TheLoginAndGamePagesComeBackAfterTheirWebProcessIsKilled) {
  DemoSiteProcess site(folder_ / "site");
  ASSERT_TRUE(site.Running());
  const std::string target = "/demo/hostile/launcher?game=plain";
  ASSERT_NO_FATAL_FAILURE(StartOn(site, target));
  // The launcher adds the version to the configured address. The first load makes one such line,
  // so a count of two below means the page was loaded again.
  const std::string loginPage = "GET " + target + "&version=1000 200";

  ASSERT_EQ(kill(WebProcess(), SIGKILL), 0);
  // The error text is yellow, so more than 100 such pixels mean it is showing; after the reload
  // there must be none.
  EXPECT_TRUE(WaitUntil([&] { return YellowPixelsInBrowserArea(windows_) > 100; }, 10s))
      << "no error text for the lost page";
  SaveScreenshot("page-safety-login-lost");
  ASSERT_TRUE(WaitUntil([&] { return Count(site.Log(), loginPage) == 2; }, 60s))
      << site.Log() << LauncherLog();
  ASSERT_TRUE(WaitUntil([&] { return PageShown(windows_); }, 10s)) << "the login page came back";
  EXPECT_EQ(YellowPixelsInBrowserArea(windows_), 0);
  std::this_thread::sleep_for(500ms);

  ClickOn(windows_, kLeftHalf);
  const XWindowId game = WaitForGameWindow();
  ASSERT_NE(game, 0u);
  // The first report must be in before the kill, otherwise a second one would not prove a reload.
  ASSERT_TRUE(WaitUntil([&] { return Count(site.Log(), "name=game-page&mode=plain") == 1; }, 15s));
  ASSERT_EQ(kill(WebProcess(), SIGKILL), 0);
  EXPECT_TRUE(WaitUntil([&] { return Count(site.Log(), "name=game-page&mode=plain") == 2; }, 15s))
      << "the game page was not loaded again\n"
      << site.Log();
  EXPECT_TRUE(FindGameWindow().has_value());

  CloseGameWindow(game);
  // The login page shares the game page's web process, so the second kill took it too and it has
  // to come back once more.
  windows_ = WaitForLauncherWindows();
  EXPECT_TRUE(WaitUntil([&] { return PageShown(windows_); }, 20s)) << "the login page, lost again";
  CloseLauncher();
  const std::string log = LauncherLog();
  // The first kill loses the login page and the second both the login and the game page: 1 + 2 = 3
  // lines.
  EXPECT_GE(Count(log, " crashed\n"), 3) << log;
  EXPECT_NE(log.find("browser: game page lost: "), std::string::npos) << log;
  EXPECT_NE(log.find("browser: login page lost: retried in 5000 ms"), std::string::npos) << log;
}

TEST_F(PageSafetyE2eTest, AStuckGamePageEndsWithItsWindowAndTheLoginPageAnswersAgain) {
  DemoSiteProcess site(folder_ / "site");
  ASSERT_TRUE(site.Running());
  const std::string target = "/demo/hostile/launcher?game=hang";
  ASSERT_NO_FATAL_FAILURE(StartOn(site, target));
  std::this_thread::sleep_for(500ms);

  ClickOn(windows_, kLeftHalf);
  const XWindowId game = WaitForGameWindow();
  ASSERT_NE(game, 0u);
  ASSERT_TRUE(WaitUntil([&] { return Count(site.Log(), "name=game-page&mode=hang") == 1; }, 15s));
  std::this_thread::sleep_for(1s);
  // Taken while the page hangs, so that the wait below follows this very process and not the one
  // that replaces it.
  const pid_t stuck = WebProcess();

  const std::string loginPage = "GET " + target + "&version=1000 200";
  // Counted before the window closes, so that any later load stands out whatever the number was
  // until then.
  const int loginLoads = Count(site.Log(), loginPage);
  CloseGameWindow(game);
  windows_ = WaitForLauncherWindows();
  // The launcher gives the page 3000 ms to answer before it ends the process; 8 seconds leave room
  // for that and for the clean-up.
  EXPECT_TRUE(WaitUntil([&] { return !ProcessExists(stuck); }, 8s))
      << "the stuck page's process runs on after its window closed\n"
      << LauncherLog();
  ASSERT_TRUE(WaitUntil([&] { return Count(site.Log(), loginPage) > loginLoads; }, 60s))
      << site.Log() << LauncherLog();
  ASSERT_TRUE(WaitUntil([&] { return PageShown(windows_); }, 10s));
  std::this_thread::sleep_for(500ms);
  // A page can be painted and still not react, so a click that the page reports to the site is the
  // proof that it runs again.
  ClickOn(windows_, kRightHalf);
  EXPECT_TRUE(WaitUntil([&] { return Count(site.Log(), "name=answered") == 1; }, 10s))
      << "the login page does not answer\n"
      << site.Log();
  CloseLauncher();
  EXPECT_NE(LauncherLog().find(" did not answer within 3000 ms: ended"), std::string::npos)
      << LauncherLog();
}

}  // namespace
