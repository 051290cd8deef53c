// wgqb-bench-launcher [RUNS] [--starts | --frames]: the launcher against the demo site, each figure
// next to the least program that does the same (wgqb-bench-bare-image, wgqb-bench-bare-view) and to
// chromium in app mode, the browser a player would use instead.
//
// Starts its own display stack (Xvfb, openbox, xcompmgr, a tray, a session bus) and demo sites,
// starts each program once unmeasured, and prints medians of RUNS runs (5 unless given) of: process
// start to the artwork and to the login page on screen; summed PSS of the process tree with the
// game page running; wake-ups and CPU time of the tree while idle on the login page, with a game
// page that runs nothing, and (the launcher) with the game hidden in the tray by the boss key; the
// frame rate of a page of moving sprites in a window that fills the work area, at two loads. Times
// are read off the screen, as the player sees them. Mesa's shader cache is shared by all the runs,
// as a player's persists. With --starts, only the two start figures, without the idle cost after
// them; with --frames, only the frame rates.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/UsableCores.h"
#include "tests/support/DisplayStack.h"
#include "tools/bench/BenchPrograms.h"
#include "tools/bench/BenchReport.h"
#include "tools/bench/DemoSite.h"
#include "tools/bench/IdleCost.h"
#include "tools/bench/ProcessMemory.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Time for a page to settle after it has loaded, before it is measured.
constexpr auto kSettle = 5s;
constexpr auto kIdleWindow = 30s;
// The frame-rate page reports every second; the first reports cover its start.
constexpr auto kFramesWindow = 10s;
constexpr std::size_t kStartReports = 2;
// The page's first report comes once its first second is drawn: later when its shaders are still
// being compiled.
constexpr auto kFirstReportLimit = 60s;
// Sprites on the frame-rate page: a light scene that every program draws at the display's rate,
// and a heavy one that none does here.
constexpr int kLightSprites = 400;
constexpr int kHeavySprites = 20000;

void Add(std::optional<double> value, std::vector<double>& into) {
  if (value) {
    into.push_back(*value);
  }
}

using Column = std::vector<double> Samples::*;

enum class Scope { kAll, kStarts, kFrames };

struct Figures {
  Samples artwork, loginPage, pss, rss, fps, heavyFps;
  Samples loginWakeups, loginCpu, gameWakeups, gameCpu, trayWakeups, trayCpu;
};

IdleCost Idle(pid_t pid) {
  std::this_thread::sleep_for(kSettle);
  return MeasureIdle(pid, kIdleWindow);
}

class Bench {
 public:
  Bench(wgqb::testsupport::DisplayStack& stack, const fs::path& bin, Scope scope)
      : stack_(stack),
        bin_(bin),
        scope_(scope),
        site_(Site("game")),
        stillSite_(Site("still")),
        framesSite_(Site("frames", kLightSprites)),
        heavyFramesSite_(Site("frames", kHeavySprites)),
        programs_(stack, bin, site_) {}

  void Run(int runs) {
    WarmUp();
    for (int run = 0; run < runs; ++run) {
      const std::string n = std::to_string(run);
      std::fprintf(stderr, "run %d of %d\n", run + 1, runs);
      if (scope_ != Scope::kFrames) {
        Starts(n);
      }
      if (scope_ == Scope::kAll) {
        Games(n);
        StillGames(n);
      }
      if (scope_ != Scope::kStarts) {
        FrameRates(framesSite_, "frames-" + n, figures_.fps);
        FrameRates(heavyFramesSite_, "heavy-frames-" + n, figures_.heavyFps);
      }
    }
    Print(runs);
  }

 private:
  DemoSite Site(const std::string& gamePage, int sprites = kLightSprites) {
    return DemoSite(bin_ / "wgqb-demosite",
                    stack_.Root() / ("site-" + gamePage + "-" + std::to_string(sprites)),
                    {"--game-page", gamePage, "--sprites", std::to_string(sprites)});
  }

  // One start of each program, not counted: the first GTK program on a display chooses its
  // visuals through GL and leaves them on the root window for the later ones, as the programs of
  // a player's session have done long before, and the first start reads the libraries from disk.
  // Each also draws the heavy frame-rate page once, unmeasured, which compiles the shaders a game
  // needs into Mesa's cache: a fresh cache held a composited page's first frame back by more than
  // a minute on two cores.
  void WarmUp() {
    std::fprintf(stderr, "warming up\n");
    setenv("MESA_SHADER_CACHE_DIR", (stack_.Root() / "mesa-shader-cache").c_str(), 1);
    programs_.LauncherStart("launcher-warm-up");
    programs_.BareImageStart("bare-image-warm-up");
    programs_.BareViewStart("bare-view-warm-up");
    programs_.ChromiumStart("chromium-warm-up");
    if (scope_ != Scope::kStarts) {
      Samples unmeasured;
      FrameRates(heavyFramesSite_, "frames-warm-up", unmeasured);
    }
  }

  // Each program until its login page shows, then idle on it.
  void Starts(const std::string& n) {
    auto [artwork, launcher] = programs_.LauncherStart("launcher-start-" + n);
    Add(artwork, figures_.artwork.launcher);
    RecordStart(launcher, &Samples::launcher);
    launcher.program.reset();
    Add(programs_.BareImageStart("bare-image-" + n), figures_.artwork.bare);
    RecordStart(programs_.BareViewStart("bare-view-start-" + n), &Samples::bare);
    RecordStart(programs_.ChromiumStart("chromium-start-" + n), &Samples::chromium);
  }

  template <class Program>
  void RecordStart(const Shown<Program>& start, Column column) {
    Add(start.milliseconds, figures_.loginPage.*column);
    if (start.milliseconds && scope_ == Scope::kAll) {
      RecordIdle(Idle(start.program->Pid()), figures_.loginWakeups, figures_.loginCpu, column,
                 "on the login page");
    }
  }

  void RecordIdle(const IdleCost& idle, Samples& wakeups, Samples& cpu, Column column,
                  const std::string& state) {
    (wakeups.*column).push_back(idle.wakeupsPerSecond);
    (cpu.*column).push_back(idle.cpuPercent);
    const char* program = column == &Samples::launcher ? "launcher"
                          : column == &Samples::bare   ? "bare view"
                                                       : "chromium";
    busiest_[std::string(program) + " " + state] = idle.busiest;
  }

  void RecordMemory(pid_t pid, Column column) {
    std::this_thread::sleep_for(kSettle);
    const auto [rss, pss] = TreeMemory(pid);
    (figures_.rss.*column).push_back(static_cast<double>(rss) / 1024);
    (figures_.pss.*column).push_back(static_cast<double>(pss) / 1024);
  }

  // The game page running: the memory; then, for the launcher, the game hidden by the boss key.
  void Games(const std::string& n) {
    if (auto launcher = programs_.LauncherInGame(site_, "launcher-game-" + n)) {
      RecordMemory(launcher->Pid(), &Samples::launcher);
      if (programs_.HideGameByBossKey()) {
        RecordIdle(Idle(launcher->Pid()), figures_.trayWakeups, figures_.trayCpu,
                   &Samples::launcher, "hidden in the tray");
      }
    }
    if (auto bare = programs_.BareViewInGame(site_, "bare-view-game-" + n)) {
      RecordMemory(bare->Pid(), &Samples::bare);
    }
    if (auto chromium = programs_.ChromiumInGame(site_, "chromium-game-" + n)) {
      RecordMemory(chromium->Pid(), &Samples::chromium);
    }
  }

  void StillGames(const std::string& n) {
    const auto record = [&](pid_t pid, Column column) {
      RecordIdle(Idle(pid), figures_.gameWakeups, figures_.gameCpu, column, "on the still game");
    };
    if (auto launcher = programs_.LauncherInGame(stillSite_, "launcher-still-" + n)) {
      record(launcher->Pid(), &Samples::launcher);
    }
    if (auto bare = programs_.BareViewInGame(stillSite_, "bare-view-still-" + n)) {
      record(bare->Pid(), &Samples::bare);
    }
    if (auto chromium = programs_.ChromiumInGame(stillSite_, "chromium-still-" + n)) {
      record(chromium->Pid(), &Samples::chromium);
    }
  }

  void FrameRates(const DemoSite& site, const std::string& name, Samples& into) {
    std::size_t from = site.LogSize();
    if (auto launcher = programs_.LauncherInGame(site, "launcher-" + name)) {
      Add(FrameRate(site, from, "launcher-" + name), into.launcher);
    }
    from = site.LogSize();
    if (auto bare = programs_.BareViewInGame(site, "bare-view-" + name)) {
      Add(FrameRate(site, from, "bare-view-" + name), into.bare);
    }
    from = site.LogSize();
    if (auto chromium = programs_.ChromiumInGame(site, "chromium-" + name)) {
      Add(FrameRate(site, from, "chromium-" + name), into.chromium);
    }
  }

  // The median of the page's reports over kFramesWindow after its first one, without its start.
  std::optional<double> FrameRate(const DemoSite& site, std::size_t from, const std::string& name) {
    if (!wgqb::testsupport::WaitUntil([&] { return !site.Reported("fps", from).empty(); },
                                      kFirstReportLimit)) {
      std::fprintf(stderr, "%s: the frame-rate page sent no report\n", name.c_str());
      return std::nullopt;
    }
    std::this_thread::sleep_for(kFramesWindow);
    auto reports = site.Reported("fps", from);
    if (reports.size() <= kStartReports) {
      std::fprintf(stderr, "%s: the frame-rate page sent %zu reports\n", name.c_str(),
                   reports.size());
      return std::nullopt;
    }
    reports.erase(reports.begin(), reports.begin() + kStartReports);
    return Median(reports);
  }

  void Print(int runs) const {
    std::printf("runs: %d; cores: %ld, %u of them to run on; load average at the end: %s", runs,
                sysconf(_SC_NPROCESSORS_ONLN), UsableCores(), ReadFile("/proc/loadavg").c_str());
    // Each frame of a page drawn without the engine's compositor goes through a fresh
    // shared-memory buffer, so where page faults are dear, as in a virtual machine, the kernel's
    // cost of a first touch of such memory weighs on the WebKitGTK programs' frame rates.
    std::printf("kernel huge pages for shared memory: %s",
                ReadFile("/sys/kernel/mm/transparent_hugepage/shmem_enabled").c_str());
    if (scope_ != Scope::kFrames) {
      PrintStarts();
    }
    if (scope_ == Scope::kAll) {
      PrintIdleAndMemory();
    }
    if (scope_ != Scope::kStarts) {
      PrintFigure("frame rate, " + std::to_string(kLightSprites) + " sprites filling the work area",
                  "fps", figures_.fps, {{Peer::kBare, 0.95, true}, {Peer::kChromium, 1.0, true}});
      PrintFigure("frame rate, " + std::to_string(kHeavySprites) + " sprites filling the work area",
                  "fps", figures_.heavyFps, {{Peer::kChromium, 1.0, true}});
    }
  }

  void PrintStarts() const {
    PrintFigure("start to artwork on screen (bare: the image program)", "ms", figures_.artwork,
                {{Peer::kBare, 1.3}});
    PrintFigure("start to login page on screen", "ms", figures_.loginPage,
                {{Peer::kChromium, 0.8}});
  }

  void PrintIdleAndMemory() const {
    const Target asChromium{Peer::kChromium, 1.0};
    PrintFigure("PSS of the tree, game page running (launcher: login page alive too)", "MiB",
                figures_.pss, {{Peer::kChromium, 0.8}});
    PrintFigure("RSS of the tree, game page running", "MiB", figures_.rss);
    PrintFigure("idle on the login page: wake-ups", "1/s", figures_.loginWakeups,
                {{Peer::kBare, 1.0}, asChromium});
    PrintFigure("idle on the login page: CPU", "% of a core", figures_.loginCpu, {asChromium});
    PrintFigure("idle on the still game page: wake-ups", "1/s", figures_.gameWakeups);
    PrintFigure("idle on the still game page: CPU", "% of a core", figures_.gameCpu);
    PrintFigure("hidden in the tray by the boss key: wake-ups", "1/s", figures_.trayWakeups,
                {{Peer::kNone, 2.0}});
    PrintFigure("hidden in the tray by the boss key: CPU", "% of a core", figures_.trayCpu);
    std::printf("threads that woke most (summed by name), in the last run:\n");
    for (const auto& [what, busiest] : busiest_) {
      PrintBusiest(what, busiest, 5);
    }
  }

  wgqb::testsupport::DisplayStack& stack_;
  fs::path bin_;
  Scope scope_;
  DemoSite site_;
  DemoSite stillSite_;
  DemoSite framesSite_;
  DemoSite heavyFramesSite_;
  BenchPrograms programs_;
  Figures figures_;
  std::map<std::string, std::vector<ThreadWakeups>> busiest_;
};

Scope ScopeOf(const std::string& option) {
  return option == "--starts"   ? Scope::kStarts
         : option == "--frames" ? Scope::kFrames
                                : Scope::kAll;
}

}  // namespace

int main(int argc, char** argv) {
  const Scope scope = argc > 1 ? ScopeOf(argv[argc - 1]) : Scope::kAll;
  const int given = argc - (scope == Scope::kAll ? 1 : 2);
  const int runs = given == 1 ? std::atoi(argv[1]) : 5;
  if (given > 1 || runs < 1) {
    std::fprintf(stderr, "usage: wgqb-bench-launcher [RUNS] [--starts | --frames]\n");
    return 2;
  }
  try {
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    wgqb::testsupport::DisplayStack stack({.tray = true, .sessionBus = true});
    Bench(stack, bin, scope).Run(runs);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "wgqb-bench-launcher: %s\n", error.what());
    return 1;
  }
}
