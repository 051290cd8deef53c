/*
 * Starts the launcher and the programs it is compared with, and either times them until their
 * picture or login page is on screen or takes them as far as the game. Times are judged by pixels
 * and run from just before the process starts. The steps into the game follow the site's log and
 * use simulated keys and clicks. A step that does not finish in time saves a screenshot and gives
 * an empty result, while successful runs hand the running program to the caller, except for the
 * bare picture.
 */
#include "tools/bench/BenchPrograms.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using player::kLoginBrowser;
using wgqb::testsupport::Rgb;
using wgqb::testsupport::ScreenProbe;
using wgqb::testsupport::ScreenRect;
using wgqb::testsupport::WaitUntil;

// This title and the next must match the ones the two bare programs give their windows, as the
// windows are found by them.
constexpr const char* kBareImageTitle = "wgqb-bench-bare-image";
constexpr const char* kBareViewTitle = "wgqb-bench-bare-view";
constexpr const char* kLoginPageTitle = "星樂 - 霧港奇兵錄登入";
constexpr const char* kServerListTitle = "星樂 - 霧港奇兵錄伺服器列表";
// A line of the site's log: the game page of server 1, answered with 200 and asked for with a
// session.
constexpr const char* kGamePage = "GET /play_games/launcher/server/wg/?sid=1 200 session";
constexpr auto kTimeout = 30s;

double MillisecondsSince(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
      .count();
}

bool Near(Rgb a, Rgb b) {
  // Allows a difference of 24 per channel: 100 and 124 are close, 100 and 125 are not. All three
  // channels must pass.
  const auto close = [](int x, int y) { return std::abs(x - y) <= 24; };
  return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue);
}

bool ShowsArtwork(const ScreenProbe& screen, const ScreenRect& window,
                  const player::Artwork& artwork) {
  // Point i belongs to colour i and is counted from the window's corner. The first pixel that
  // differs ends the look, so a window not yet painted costs few reads.
  for (std::size_t i = 0; i < artwork.points.size(); ++i) {
    const auto [x, y] = artwork.points[i];
    if (!Near(screen.PixelAt(window.x + x, window.y + y), artwork.colours[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

BenchPrograms::BenchPrograms(wgqb::testsupport::DisplayStack& stack, const fs::path& bin,
                             const DemoSite& loginSite)
    : stack_(stack),
      bin_(bin),
      artwork_(player::LoadArtwork(bin / "Skin/loginback.png")),
      loginSite_(loginSite) {}

std::pair<std::optional<double>, Shown<BenchPrograms::ChildProcess>> BenchPrograms::LauncherStart(
    const std::string& name) {
  // Prepared before the clock starts, so that the setup is not measured.
  const fs::path folder = FreshDataFolder(name, loginSite_);
  const auto begin = Clock::now();
  Shown<ChildProcess> shown{std::nullopt, StartLauncher(folder)};
  const auto artwork = TimeToScreen(begin, name + " artwork", [&] {
    const auto window = LauncherWindow();
    return window && ShowsArtwork(stack_.Screen(), *window, artwork_);
  });
  // Counted from the same start as the artwork, so this time includes the other. The login page is
  // still awaited, with a timeout of its own, when the artwork never appeared.
  shown.milliseconds =
      TimeToScreen(begin, name + " login page", [&] { return LauncherShowsLoginPage(); });
  return {artwork, std::move(shown)};
}

std::optional<double> BenchPrograms::BareImageStart(const std::string& name) {
  const auto begin = Clock::now();
  // Local to this function, unlike the programs of the other measurements, as nothing is measured
  // on it afterwards.
  ChildProcess bare({bin_ / "wgqb-bench-bare-image", bin_ / "Skin/loginback.png"},
                    stack_.Root() / (name + ".log"));
  return TimeToScreen(begin, name, [&] {
    // Judged by the same size and sample points as the launcher, so that both times mean the same
    // thing.
    const auto window =
        player::WindowOfSize(stack_.Screen(), kBareImageTitle, artwork_.width, artwork_.height);
    return window && ShowsArtwork(stack_.Screen(), *window, artwork_);
  });
}

Shown<BenchPrograms::ChildProcess> BenchPrograms::BareViewStart(const std::string& name) {
  const fs::path folder = FreshDataFolder(name, loginSite_);
  const auto begin = Clock::now();
  Shown<ChildProcess> shown{
      std::nullopt,
      std::make_unique<ChildProcess>(
          std::vector<std::string>{bin_ / "wgqb-bench-bare-view", "login", loginSite_.Origin()},
          folder / "bare-view.log")};
  shown.milliseconds = TimeToScreen(begin, name, [&] { return LoginPageIn(kBareViewTitle); });
  return shown;
}

Shown<ChromiumApp> BenchPrograms::ChromiumStart(const std::string& name) {
  // Taken before the object is made, so whatever its constructor does to start the browser is part
  // of the time.
  const auto begin = Clock::now();
  Shown<ChromiumApp> shown{
      std::nullopt,
      std::make_unique<ChromiumApp>(stack_.Root() / name, loginSite_.Origin() + "/wg/launcher/",
                                    ChromiumWindow::kLoginPageSize)};
  // Looks for the page's title, where the bare view is found by a fixed title of its own.
  shown.milliseconds = TimeToScreen(begin, name, [&] { return LoginPageIn(kLoginPageTitle); });
  return shown;
}

// Logs in with the keyboard and picks server 1 with the mouse, as the player does.
std::unique_ptr<BenchPrograms::ChildProcess> BenchPrograms::LauncherInGame(
    const DemoSite& site, const std::string& name) {
  auto launcher = StartLauncher(FreshDataFolder(name, site));
  // Only whether there is a time matters here, not its value.
  if (!TimeToScreen(Clock::now(), name + " login page", [&] { return LauncherShowsLoginPage(); })) {
    return nullptr;
  }
  const auto window = LauncherWindow();
  // The login page lies inside the launcher's window, so its offset is added to get screen
  // coordinates for the typing and the click.
  const int pageX = window->x + kLoginBrowser.x;
  const int pageY = window->y + kLoginBrowser.y;
  // Marks the end of the log before the login, so that lines of an earlier run cannot pass for
  // this one.
  const std::size_t from = site.LogSize();
  player::TypeLogin(pageX, pageY);
  if (!WaitUntil([&] { return site.Logged("GET /wg/launcher/ 200 session", from); }, kTimeout)) {
    Failed(name + ": the login did not reach the site");
    return nullptr;
  }
  // The server list is drawn a moment after it arrives.
  std::this_thread::sleep_for(2s);
  player::ClickServerOne(pageX, pageY);
  // The request shows that the login and the click worked; the second wait makes sure the game
  // window is really up before the launcher is handed over.
  if (!WaitUntil([&] { return site.Logged(kGamePage, from); }, kTimeout) ||
      !WaitUntil([&] { return player::GameWindow(stack_.Screen()).has_value(); }, kTimeout)) {
    Failed(name + ": the game did not open");
    return nullptr;
  }
  return launcher;
}

bool BenchPrograms::HideGameByBossKey() {
  auto& screen = stack_.Screen();
  const auto game = player::GameWindow(screen);
  if (!game) {
    Failed("the game window is gone");
    return false;
  }
  player::PressBossKey(screen.Geometry(*game));
  if (!WaitUntil(
          [&] {
            // Both signs are needed: a game that had closed would be unmapped too, but only a
            // hidden one goes with a mapped tray icon, known by its _XEMBED_INFO property.
            return !screen.IsMapped(*game) &&
                   !screen.MappedWindowsWithProperty("_XEMBED_INFO").empty();
          },
          kTimeout)) {
    Failed("the boss key did not hide the game in the tray");
    return false;
  }
  return true;
}

std::unique_ptr<BenchPrograms::ChildProcess> BenchPrograms::BareViewInGame(
    const DemoSite& site, const std::string& name) {
  const fs::path log = FreshDataFolder(name, site) / "bare-view.log";
  auto bare = std::make_unique<ChildProcess>(
      std::vector<std::string>{bin_ / "wgqb-bench-bare-view", "game", site.Origin()}, log);
  // The bare view prints "ready" into this log once its game page has loaded, so there is no need
  // to look at the screen.
  if (!WaitUntil([&] { return ReadFile(log).find("ready") != std::string::npos; }, kTimeout)) {
    Failed(name + ": the game page did not load");
    return nullptr;
  }
  return bare;
}

// Logs in with the site's form and picks server 1 on the server list with the mouse. The list
// keeps its size at the window's top-left corner.
std::unique_ptr<ChromiumApp> BenchPrograms::ChromiumInGame(const DemoSite& site,
                                                           const std::string& name) {
  // Taken before the browser starts, because the login begins from the address it is opened with.
  const std::size_t from = site.LogSize();
  auto chromium = std::make_unique<ChromiumApp>(stack_.Root() / name, LoginFormUrl(site.Origin()),
                                                ChromiumWindow::kMaximised);
  auto& screen = stack_.Screen();
  std::optional<wgqb::testsupport::XWindowId> list;
  if (!WaitUntil([&] { return site.Logged("GET /wg/launcher/ 200 session", from); }, kTimeout) ||
      !WaitUntil([&] { return (list = screen.FindWindow(kServerListTitle)).has_value(); },
                 kTimeout)) {
    Failed(name + ": the login did not reach the server list");
    return nullptr;
  }
  std::this_thread::sleep_for(2s);
  const ScreenRect window = screen.Geometry(*list);
  // The list starts at the window's own corner, so no offset is added as for the launcher.
  player::ClickServerOne(window.x, window.y);
  if (!WaitUntil([&] { return site.Logged(kGamePage, from); }, kTimeout)) {
    Failed(name + ": the game page was not requested with the session");
    return nullptr;
  }
  return chromium;
}

// A data folder of its own per run, so no run finds the cookies of an earlier one.
fs::path BenchPrograms::FreshDataFolder(const std::string& name, const DemoSite& site) {
  const fs::path folder = stack_.Root() / name;
  player::UseFreshDataFolder(folder, site.Origin());
  return folder;
}

std::unique_ptr<BenchPrograms::ChildProcess> BenchPrograms::StartLauncher(const fs::path& folder) {
  // The folder serves only for the log here. Both callers get it from FreshDataFolder just before,
  // which sets up the launcher's data.
  return std::make_unique<ChildProcess>(std::vector<std::string>{bin_ / "wgqb"},
                                        folder / "wgqb.log");
}

// Polls the screen until shown finds what it looks for or the timeout passes; the time since
// begin when it did. Each look finds the program's window among the window manager's and reads
// the few pixels that tell: the display server serves the measured program too, and a look that
// walked every window and copied the whole screen kept it busy for 20 to 60 ms, which held the
// program back and made each look that late.
std::optional<double> BenchPrograms::TimeToScreen(Clock::time_point begin, const std::string& name,
                                                  const std::function<bool()>& shown) {
  if (WaitUntil(shown, kTimeout)) {
    // Read after the successful look, so the time includes that look and the wait before it.
    return MillisecondsSince(begin);
  }
  Failed(name + ": not on screen in time");
  return std::nullopt;
}

void BenchPrograms::Failed(const std::string& what) {
  // The process number and a running count, from 1 upwards, keep the pictures of several failures
  // and runs apart.
  const fs::path shot =
      fs::temp_directory_path() / ("wgqb-bench-launcher-" + std::to_string(getpid()) + "-" +
                                   std::to_string(++failures_) + ".png");
  stack_.Screen().Capture().SavePng(shot);
  std::fprintf(stderr, "%s; the screen: %s\n", what.c_str(), shot.c_str());
}

std::optional<ScreenRect> BenchPrograms::LauncherWindow() {
  // Title and artwork size must both match, so another window with the launcher's title is not
  // taken for it.
  return player::WindowOfSize(stack_.Screen(), player::kLauncherTitle, artwork_.width,
                              artwork_.height);
}

bool BenchPrograms::LauncherShowsLoginPage() {
  const auto window = LauncherWindow();
  // A missing window counts as not shown yet, so the caller simply looks again.
  return window && player::ShowsLoginPage(stack_.Screen(), window->x + kLoginBrowser.x,
                                          window->y + kLoginBrowser.y);
}

// The login page in a window titled title whose size is the login window's browser area.
bool BenchPrograms::LoginPageIn(const char* title) {
  const auto window =
      player::WindowOfSize(stack_.Screen(), title, kLoginBrowser.width, kLoginBrowser.height);
  return window && player::ShowsLoginPage(stack_.Screen(), window->x, window->y);
}
