#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/DisplayStack.h"
#include "tools/bench/DemoSite.h"
#include "tools/bench/PlayerSteps.h"
#include "tools/soak/LogCursor.h"

// The steps a cycle takes besides opening and closing the game. Leaving one out tells whether some
// growth comes from it.
struct SoakSteps {
  bool reload = true;
  // With its way back from the tray.
  bool bossKey = true;
};

// The launcher on the display stack with a data folder of its own, against the demo site, driven
// as a player through one cycle after another: open the game from the server list, the page's
// reload command, the boss key, back from the tray, back to the server list. Each step waits for
// its effect on the screen, in the X tree or in the site's log, and throws when it does not come.
class SoakedLauncher {
 public:
  SoakedLauncher(wgqb::testsupport::DisplayStack& stack, const std::filesystem::path& bin,
                 SoakSteps steps);

  pid_t Pid() const { return launcher_->Pid(); }
  // Up to the server list.
  void LogIn();
  void Cycle(int cycle);

 private:
  using XWindowId = wgqb::testsupport::XWindowId;

  XWindowId OpenGame();
  void ReloadCommand(XWindowId game);
  void BossKey(XWindowId game);
  void RestoreFromTray(XWindowId game);
  void ReturnToServerList(XWindowId game);

  // The login page's top-left corner on the screen, once the login window shows it.
  wgqb::testsupport::ScreenRect ShownLoginPage();
  void Expect(const std::function<bool()>& done, const std::string& what);
  bool SiteLogs(const std::string& text) { return siteLog_.Find(text); }
  wgqb::testsupport::ScreenProbe& Screen() { return stack_.Screen(); }

  wgqb::testsupport::DisplayStack& stack_;
  SoakSteps steps_;
  player::Artwork artwork_;
  DemoSite site_;
  LogCursor siteLog_;
  std::unique_ptr<wgqb::testsupport::ChildProcess> launcher_;
  std::string step_;
};
