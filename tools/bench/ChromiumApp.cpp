#include "tools/bench/ChromiumApp.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <vector>

#include "tools/bench/LoginForm.h"
#include "tools/bench/PlayerSteps.h"

namespace {

namespace fs = std::filesystem;

std::string DataUrl(const std::string& html) {
  std::string url = "data:text/html,";
  for (unsigned char c : html) {
    if (std::isalnum(c) != 0) {
      url += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  return url;
}

std::vector<std::string> Command(const fs::path& profile, const std::string& url,
                                 ChromiumWindow window) {
  std::vector<std::string> argv{
      "chromium", "--app=" + url, "--user-data-dir=" + profile.string(),
      // Nothing but the page: no first-run or default-browser questions, and no traffic of its
      // own (updates, sync, reports, metrics).
      "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
      "--disable-sync", "--disable-component-update", "--disable-domain-reliability",
      "--disable-breakpad", "--metrics-recording-only", "--password-store=basic"};
  if (geteuid() == 0) {
    // chromium refuses to run as root inside its sandbox; --test-type drops the warning bar that
    // would take room from the page.
    argv.insert(argv.end(), {"--no-sandbox", "--test-type"});
  }
  if (window == ChromiumWindow::kMaximised) {
    argv.push_back("--start-maximized");
  } else {
    argv.push_back("--window-size=" + std::to_string(player::kLoginBrowser.width) + "," +
                   std::to_string(player::kLoginBrowser.height));
  }
  return argv;
}

// A new profile offers to translate the page, whose language is not the browser's: the offer
// would cover part of the page and ask the network.
const fs::path& WithoutTranslation(const fs::path& profile) {
  const fs::path preferences = profile / "Default" / "Preferences";
  if (!fs::exists(preferences)) {
    fs::create_directories(preferences.parent_path());
    std::ofstream(preferences) << R"({"translate": {"enabled": false}})";
  }
  return profile;
}

}  // namespace

ChromiumApp::ChromiumApp(const fs::path& profile, const std::string& url, ChromiumWindow window)
    : process_(Command(WithoutTranslation(profile), url, window), profile.string() + ".log") {}

std::string LoginFormUrl(const std::string& origin) {
  return DataUrl(LoginForm(origin));
}
