#pragma once

// The programs of the launcher benchmark brought on the display stack to the states it measures:
// started until the screen shows them, logged in with the game page open, the launcher's game
// hidden in the tray by the boss key. Each gets a data folder or profile of its own. A step that
// does not come is told on standard error with a screenshot, and its result is empty.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/DisplayStack.h"
#include "tools/bench/ChromiumApp.h"
#include "tools/bench/DemoSite.h"
#include "tools/bench/PlayerSteps.h"

// A program on the screen: how long after its start it showed what was looked for, and the
// program, still running.
template <class Program>
struct Shown {
  std::optional<double> milliseconds;
  std::unique_ptr<Program> program;
};

class BenchPrograms {
 public:
  using ChildProcess = wgqb::testsupport::ChildProcess;

  // The login pages come from loginSite.
  BenchPrograms(wgqb::testsupport::DisplayStack& stack, const std::filesystem::path& bin,
                const DemoSite& loginSite);

  // To the artwork, then to the login page.
  std::pair<std::optional<double>, Shown<ChildProcess>> LauncherStart(const std::string& name);
  std::optional<double> BareImageStart(const std::string& name);
  Shown<ChildProcess> BareViewStart(const std::string& name);
  Shown<ChromiumApp> ChromiumStart(const std::string& name);

  // Logged in at site, with server 1's game page requested (and, for the launcher, its game
  // window on screen).
  std::unique_ptr<ChildProcess> LauncherInGame(const DemoSite& site, const std::string& name);
  std::unique_ptr<ChildProcess> BareViewInGame(const DemoSite& site, const std::string& name);
  std::unique_ptr<ChromiumApp> ChromiumInGame(const DemoSite& site, const std::string& name);
  // True once the game window has gone and the tray shows an icon.
  bool HideGameByBossKey();

 private:
  using Clock = std::chrono::steady_clock;

  std::filesystem::path FreshDataFolder(const std::string& name, const DemoSite& site);
  std::unique_ptr<ChildProcess> StartLauncher(const std::filesystem::path& folder);
  std::optional<double> TimeToScreen(Clock::time_point begin, const std::string& name,
                                     const std::function<bool()>& shown);
  void Failed(const std::string& what);
  std::optional<wgqb::testsupport::ScreenRect> LauncherWindow();
  bool LauncherShowsLoginPage();
  bool LoginPageIn(const char* title);

  wgqb::testsupport::DisplayStack& stack_;
  std::filesystem::path bin_;
  player::Artwork artwork_;
  const DemoSite& loginSite_;
  int failures_ = 0;
};
