// wgqb-bench-launcher: start-up and memory figures of the launcher against the demo site, each
// next to the least program that does the same (wgqb-bench-bare-image, wgqb-bench-bare-view).
//
// Starts its own display stack (Xvfb, openbox, xcompmgr) and demo site, and prints medians of
// several runs of: process start to the artwork on screen; process start to the login page on
// screen; summed PSS of the process tree with the game page running. Times are read off the
// screen, as the player sees them.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/DisplayStack.h"
#include "tools/bench/DemoSite.h"
#include "tools/bench/PlayerSteps.h"
#include "tools/bench/ProcessMemory.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using player::Artwork;
using player::kLauncherTitle;
using player::kLoginBrowser;
using player::LoadArtwork;
using player::ShowsLoginPage;
using player::WindowOfSize;
using wgqb::testsupport::ChildProcess;
using wgqb::testsupport::DisplayStack;
using wgqb::testsupport::Rgb;
using wgqb::testsupport::ScreenProbe;
using wgqb::testsupport::ScreenRect;
using wgqb::testsupport::Screenshot;
using wgqb::testsupport::WaitUntil;

constexpr int kRuns = 5;
constexpr const char* kBareImageTitle = "wgqb-bench-bare-image";
constexpr const char* kBareViewTitle = "wgqb-bench-bare-view";
constexpr auto kTimeout = 30s;

double MillisecondsSince(Clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

bool Near(Rgb a, Rgb b) {
  const auto close = [](int x, int y) { return std::abs(x - y) <= 24; };
  return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue);
}

bool ShowsArtwork(const Screenshot& shot, const ScreenRect& window, const Artwork& artwork) {
  for (std::size_t i = 0; i < artwork.points.size(); ++i) {
    const auto [x, y] = artwork.points[i];
    if (!Near(shot.Pixel(window.x + x, window.y + y), artwork.colours[i])) {
      return false;
    }
  }
  return true;
}

struct Programs {
  fs::path bin;
  fs::path Path(const std::string& name) const { return bin / name; }
};

class Bench {
 public:
  Bench(DisplayStack& stack, Programs programs)
      : stack_(stack),
        programs_(std::move(programs)),
        artwork_(LoadArtwork(programs_.Path("Skin/loginback.png"))),
        site_(programs_.Path("wgqb-demosite"), stack.Root()) {}

  void Run() {
    std::vector<double> launcherArtwork, launcherPage, bareArtwork, barePage;
    std::vector<long> launcherPss, barePss, launcherRss, bareRss;
    for (int run = 0; run < kRuns; ++run) {
      Record(LauncherStart(run), launcherArtwork, launcherPage);
      Record(BareImageStart(run), bareArtwork);
      Record(BareViewStart(run), barePage);
      Record(LauncherGameMemory(run), launcherRss, launcherPss);
      Record(BareViewGameMemory(run), bareRss, barePss);
    }
    PrintHeader();
    PrintRatio("start to artwork on screen", launcherArtwork, bareArtwork, "ms", 1.3);
    if (!launcherArtwork.empty() && !barePage.empty()) {
      std::printf("  artwork before the web engine has started (bare view's page, %.0f ms): %s\n",
                  Median(barePage), Median(launcherArtwork) < Median(barePage) ? "yes" : "NO");
    }
    PrintRatio("start to login page on screen", launcherPage, barePage, "ms", 1.15);
    PrintRatio("PSS with the game page running (process tree)", launcherPss, barePss, "MiB", 1.3,
               1024);
    PrintRatio("RSS with the game page running (process tree)", launcherRss, bareRss, "MiB", 0,
               1024);
  }

 private:
  struct Times {
    std::optional<double> first;
    std::optional<double> second;
  };
  struct Memory {
    std::optional<long> rss;
    std::optional<long> pss;
  };

  template <class T>
  static void Record(const std::optional<T>& value, std::vector<T>& into) {
    if (value) {
      into.push_back(*value);
    }
  }
  static void Record(const Times& times, std::vector<double>& first, std::vector<double>& second) {
    Record(times.first, first);
    Record(times.second, second);
  }
  static void Record(const Memory& memory, std::vector<long>& rss, std::vector<long>& pss) {
    Record(memory.rss, rss);
    Record(memory.pss, pss);
  }

  // A data folder of its own per run, so no run finds the cookies of an earlier one.
  fs::path FreshDataFolder(const std::string& name) {
    const fs::path folder = stack_.Root() / name;
    player::UseFreshDataFolder(folder, site_.Origin());
    return folder;
  }

  std::unique_ptr<ChildProcess> StartLauncher(const fs::path& folder) {
    return std::make_unique<ChildProcess>(std::vector<std::string>{programs_.Path("wgqb")},
                                          folder / "wgqb.log");
  }

  // Polls the screen until found returns a time for both figures or the timeout passes.
  Times PollScreen(const std::function<void(const Screenshot&, Times&)>& found) {
    Times times;
    WaitUntil(
        [&] {
          found(stack_.Screen().Capture(), times);
          return times.first.has_value() && times.second.has_value();
        },
        kTimeout);
    if (!times.first || !times.second) {
      const fs::path shot =
          fs::temp_directory_path() / ("wgqb-bench-launcher-" + std::to_string(getpid()) + "-" +
                                       std::to_string(++failures_) + ".png");
      stack_.Screen().Capture().SavePng(shot);
      std::fprintf(stderr, "a run did not reach the screen in time (%s%s); the screen: %s\n",
                   times.first ? "" : "first figure", times.second ? "" : " second figure",
                   shot.c_str());
    }
    return times;
  }

  Times LauncherStart(int run) {
    const fs::path folder = FreshDataFolder("launcher-start-" + std::to_string(run));
    const auto begin = Clock::now();
    auto launcher = StartLauncher(folder);
    return PollScreen([&](const Screenshot& shot, Times& times) {
      const auto window =
          WindowOfSize(stack_.Screen(), kLauncherTitle, artwork_.width, artwork_.height);
      if (!window) {
        return;
      }
      if (!times.first && ShowsArtwork(shot, *window, artwork_)) {
        times.first = MillisecondsSince(begin);
      }
      if (!times.second &&
          ShowsLoginPage(shot, window->x + kLoginBrowser.x, window->y + kLoginBrowser.y)) {
        times.second = MillisecondsSince(begin);
      }
    });
  }

  std::optional<double> BareImageStart(int run) {
    const auto begin = Clock::now();
    ChildProcess bare(
        {programs_.Path("wgqb-bench-bare-image"), programs_.Path("Skin/loginback.png")},
        stack_.Root() / ("bare-image-" + std::to_string(run) + ".log"));
    return PollScreen([&](const Screenshot& shot, Times& times) {
             const auto window =
                 WindowOfSize(stack_.Screen(), kBareImageTitle, artwork_.width, artwork_.height);
             if (window && ShowsArtwork(shot, *window, artwork_)) {
               times.first = times.second = MillisecondsSince(begin);
             }
           })
        .first;
  }

  std::optional<double> BareViewStart(int run) {
    const fs::path folder = FreshDataFolder("bare-view-start-" + std::to_string(run));
    const auto begin = Clock::now();
    ChildProcess bare({programs_.Path("wgqb-bench-bare-view"), "login", site_.Origin()},
                      folder / "bare-view.log");
    return PollScreen([&](const Screenshot& shot, Times& times) {
             const auto window = WindowOfSize(stack_.Screen(), kBareViewTitle, kLoginBrowser.width,
                                              kLoginBrowser.height);
             if (window && ShowsLoginPage(shot, window->x, window->y)) {
               times.first = times.second = MillisecondsSince(begin);
             }
           })
        .first;
  }

  // Logs in with the keyboard and picks server 1 with the mouse, as the player does.
  Memory LauncherGameMemory(int run) {
    const std::string name = "launcher-game-" + std::to_string(run);
    auto launcher = StartLauncher(FreshDataFolder(name));
    std::optional<ScreenRect> window;
    PollScreen([&](const Screenshot& shot, Times& times) {
      window = WindowOfSize(stack_.Screen(), kLauncherTitle, artwork_.width, artwork_.height);
      if (window &&
          ShowsLoginPage(shot, window->x + kLoginBrowser.x, window->y + kLoginBrowser.y)) {
        times.first = times.second = 0;
      }
    });
    if (!window) {
      return {};
    }
    const int pageX = window->x + kLoginBrowser.x;
    const int pageY = window->y + kLoginBrowser.y;
    player::TypeLogin(pageX, pageY);
    if (!WaitUntil([&] { return site_.Logged("GET /wg/launcher/ 200 session"); }, kTimeout)) {
      std::fprintf(stderr, "%s: the login did not reach the site\n", name.c_str());
      return {};
    }
    std::this_thread::sleep_for(2s);
    player::ClickServerOne(pageX, pageY);
    if (!WaitUntil([&] { return site_.Logged("/play_games/launcher/server/wg/?sid=1"); },
                   kTimeout)) {
      std::fprintf(stderr, "%s: the game page was not requested\n", name.c_str());
      return {};
    }
    return Settled(launcher->Pid());
  }

  Memory BareViewGameMemory(int run) {
    const fs::path folder = FreshDataFolder("bare-view-game-" + std::to_string(run));
    const fs::path log = folder / "bare-view.log";
    ChildProcess bare({programs_.Path("wgqb-bench-bare-view"), "game", site_.Origin()}, log);
    if (!WaitUntil([&] { return ReadFile(log).find("ready") != std::string::npos; }, kTimeout)) {
      std::fprintf(stderr, "bare view: the game page did not load\n");
      return {};
    }
    return Settled(bare.Pid());
  }

  // The memory once the page has run for a while, as a player's would.
  static Memory Settled(pid_t pid) {
    std::this_thread::sleep_for(5s);
    const auto [rss, pss] = TreeMemory(pid);
    return {rss, pss};
  }

  void PrintHeader() const {
    const std::string load = ReadFile("/proc/loadavg");
    std::printf("runs: %d; cores: %ld; load average at the end: %s", kRuns,
                sysconf(_SC_NPROCESSORS_ONLN), load.c_str());
  }

  template <class T>
  static void PrintRatio(const char* what, const std::vector<T>& launcher,
                         const std::vector<T>& bare, const char* unit, double target,
                         double divisor = 1) {
    if (launcher.empty() || bare.empty()) {
      std::printf("%s: no figure (launcher %zu runs, bare %zu runs)\n", what, launcher.size(),
                  bare.size());
      return;
    }
    const double ours = static_cast<double>(Median(launcher)) / divisor;
    const double theirs = static_cast<double>(Median(bare)) / divisor;
    std::printf("%s: launcher %.0f %s, bare %.0f %s, ratio %.2f", what, ours, unit, theirs, unit,
                ours / theirs);
    if (target > 0) {
      std::printf(" (target %.2f: %s)", target, ours / theirs <= target ? "met" : "NOT met");
    }
    std::printf("\n");
  }

  DisplayStack& stack_;
  int failures_ = 0;
  Programs programs_;
  Artwork artwork_;
  DemoSite site_;
};

}  // namespace

int main() {
  try {
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    DisplayStack stack;
    Bench(stack, Programs{bin}).Run();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "wgqb-bench-launcher: %s\n", error.what());
    return 1;
  }
}
