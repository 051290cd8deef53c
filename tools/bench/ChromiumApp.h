#pragma once

// Debian's chromium in app mode (one window of the page, no browser controls), the program a
// player would use instead of the launcher. Each instance has the profile folder it is given and
// the switches that keep it from calling home; it runs on the display stack like the launcher.

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "tests/support/DisplayStackChild.h"

// The login window's browser size, or maximised as the launcher's game window.
enum class ChromiumWindow { kLoginPageSize, kMaximised };

class ChromiumApp {
 public:
  ChromiumApp(const std::filesystem::path& profile, const std::string& url, ChromiumWindow window);

  pid_t Pid() const { return process_.Pid(); }

 private:
  wgqb::testsupport::ChildProcess process_;
};

// A page that logs in at the site with the site's form, as the bare view does: chromium opened
// on it ends on the site's server list.
std::string LoginFormUrl(const std::string& origin);
