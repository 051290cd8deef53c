/*
 * Drives one launcher process against the demo site and throws at the first step whose effect does
 * not show. LogIn has to come first: it brings the launcher to the server list, where each Cycle
 * starts and ends. The steps of a cycle share the game window's id and leave the verdict to
 * Expect, which puts step_ into its message. Waits on the site's log share one cursor that moves
 * past each match, so they must run in the order in which the site writes the lines.
 */
#include "tools/soak/SoakedLauncher.h"

#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/DisplayStackInput.h"

namespace {

namespace fs = std::filesystem;
namespace input = wgqb::testsupport::input;
using namespace std::chrono_literals;
using wgqb::testsupport::ScreenRect;

// Two web views and the window manager share a loaded machine: a step may take a while, but never
// this long.
constexpr auto kStepTimeout = 30s;
constexpr auto kPollInterval = 50ms;
constexpr const char* kGamePage = "GET /play_games/launcher/server/wg/?sid=1";
// Both the first load and the reload wait for this same text; only the cursor's position tells the
// two events apart.
constexpr const char* kGamePageRan = "GET /demo/event?name=loaded&";

// Centres of the game window's title bar buttons, from its top-right corner: each button keeps
// its distance from the right edge.
struct TitleButton {
  int fromRight;
  int y;
};
// The centre lies 2 + 17 = 19 pixels from the right edge and 2 + 13 = 15 from the top, so a window
// at x 0 that is 1000 wide is clicked at (981, 15).
constexpr TitleButton kClose{2 + 34 / 2, 2 + 26 / 2};

void Click(const ScreenRect& window, TitleButton button) {
  input::Click(window.x + window.width - button.fromRight, window.y + button.y);
}

}  // namespace

// site_ is declared before siteLog_, which needs its log path, and before launcher_, so the
// launcher's handle is destroyed while the site still exists. The launcher starts last, once its
// data folder holds the site's origin.
SoakedLauncher::SoakedLauncher(wgqb::testsupport::DisplayStack& stack, const fs::path& bin,
                               SoakSteps steps)
    : stack_(stack),
      steps_(steps),
      artwork_(player::LoadArtwork(bin / "Skin/loginback.png")),
      site_(bin / "wgqb-demosite", stack.Root()),
      siteLog_(site_.LogPath()) {
  const fs::path folder = stack.Root() / "launcher";
  player::UseFreshDataFolder(folder, site_.Origin());
  launcher_ = std::make_unique<wgqb::testsupport::ChildProcess>(
      std::vector<std::string>{bin / "wgqb"}, folder / "wgqb.log");
}

void SoakedLauncher::LogIn() {
  step_ = "log in";
  const ScreenRect page = ShownLoginPage();
  player::TypeLogin(page.x, page.y);
  Expect([&] { return SiteLogs("GET /wg/launcher/ 200 session"); }, "the server list loads");
  // The server list is drawn a moment after it arrives.
  std::this_thread::sleep_for(2s);
}

void SoakedLauncher::Cycle(int cycle) {
  step_ = "cycle " + std::to_string(cycle) + ": open the game";
  const XWindowId game = OpenGame();
  if (steps_.reload) {
    step_ = "cycle " + std::to_string(cycle) + ": reload command";
    ReloadCommand(game);
  }
  if (steps_.bossKey) {
    step_ = "cycle " + std::to_string(cycle) + ": boss key";
    BossKey(game);
    step_ = "cycle " + std::to_string(cycle) + ": restore from the tray";
    RestoreFromTray(game);
  }
  step_ = "cycle " + std::to_string(cycle) + ": return to the server list";
  ReturnToServerList(game);
}

SoakedLauncher::XWindowId SoakedLauncher::OpenGame() {
  const ScreenRect page = ShownLoginPage();
  player::ClickServerOne(page.x, page.y);
  XWindowId game = 0;
  Expect(
      [&] {
        // 0 stands for no window yet and keeps the wait going.
        game = player::GameWindow(Screen()).value_or(0);
        return game != 0;
      },
      "the game window fills the work area");
  // The status right after the URL keeps this from matching a reload, whose URL goes on with
  // "&via=link".
  Expect([&] { return SiteLogs(std::string(kGamePage) + " 200 session"); },
         "the game page is requested");
  Expect([&] { return SiteLogs(kGamePageRan); }, "the game page runs");
  return game;
}

// The page's link "連結" carries the command. The page keeps its side panel, and the link in it,
// at a fixed place from the window's top-right corner.
void SoakedLauncher::ReloadCommand(XWindowId game) {
  const ScreenRect window = Screen().Geometry(game);
  input::Click(window.x + window.width - 280, window.y + 183);
  Expect([&] { return SiteLogs(std::string(kGamePage) + "&via=link 200 session"); },
         "the page is reloaded with the command's URL");
  Expect([&] { return SiteLogs(kGamePageRan); }, "the reloaded page runs");
}

void SoakedLauncher::BossKey(XWindowId game) {
  player::PressBossKey(Screen().Geometry(game));
  Expect([&] { return !Screen().IsMapped(game); }, "the game window hides");
  // The icon is awaited as well as the hiding, since RestoreFromTray needs it to click on.
  Expect([&] { return !Screen().MappedWindowsWithProperty("_XEMBED_INFO").empty(); },
         "an icon shows in the tray");
}

void SoakedLauncher::RestoreFromTray(XWindowId game) {
  // The tray can miss a press while it lays a new icon out: a player clicks again.
  for (int attempt = 0; attempt < 3 && !Screen().IsMapped(game); ++attempt) {
    const auto icons = Screen().MappedWindowsWithProperty("_XEMBED_INFO");
    if (!icons.empty()) {
      const ScreenRect icon = Screen().Geometry(icons.front());
      input::Click(icon.x + icon.width / 2, icon.y + icon.height / 2);
    }
    wgqb::testsupport::WaitUntil([&] { return Screen().IsMapped(game); }, 3s);
  }
  Expect([&] { return Screen().IsMapped(game); }, "the game window comes back");
  // Without this wait, an icon left from this cycle could satisfy the next cycle's check in
  // BossKey.
  Expect([&] { return Screen().MappedWindowsWithProperty("_XEMBED_INFO").empty(); },
         "the tray icon goes");
}

void SoakedLauncher::ReturnToServerList(XWindowId game) {
  Click(Screen().Geometry(game), kClose);
  Expect([&] { return !Screen().IsMapped(game); }, "the game window closes");
  // Called only for its wait: the cycle ends once the login window shows its page again, which is
  // where OpenGame begins.
  ShownLoginPage();
}

ScreenRect SoakedLauncher::ShownLoginPage() {
  std::optional<ScreenRect> login;
  Expect(
      [&] {
        login =
            player::WindowOfSize(Screen(), player::kLauncherTitle, artwork_.width, artwork_.height);
        return login && player::ShowsLoginPage(Screen(), login->x + player::kLoginBrowser.x,
                                               login->y + player::kLoginBrowser.y);
      },
      "the login window shows its page");
  // Expect throws unless the condition held, so login has a value here. The result is the browser
  // area in screen coordinates, not the whole window.
  return {login->x + player::kLoginBrowser.x, login->y + player::kLoginBrowser.y,
          player::kLoginBrowser.width, player::kLoginBrowser.height};
}

// Returns only when done() came true and the launcher still runs. The launcher's end also stops
// the wait, so a crash is reported at once instead of after 30 s.
void SoakedLauncher::Expect(const std::function<bool()>& done, const std::string& what) {
  const bool happened =
      wgqb::testsupport::WaitUntil([&] { return done() || !launcher_->Running(); }, kStepTimeout,
                                   [] { std::this_thread::sleep_for(kPollInterval); });
  if (happened && launcher_->Running()) {
    return;
  }
  const fs::path shot =
      fs::temp_directory_path() / ("wgqb-soak-" + std::to_string(getpid()) + ".png");
  // The screen is captured before the throw, while the display stack is still up. A message reads
  // like "cycle 7: boss key: not within 30 s: the game window hides", followed by the picture's
  // path.
  Screen().Capture().SavePng(shot);
  const std::string failure =
      launcher_->Running() ? "not within " + std::to_string(kStepTimeout.count()) + " s: " + what
                           : "the launcher ended before: " + what;
  throw std::runtime_error(step_ + ": " + failure + " (the screen: " + shot.string() + ")");
}
