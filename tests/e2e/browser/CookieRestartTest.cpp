#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/browser/TestWebServer.h"
#include "tests/support/DisplayStack.h"

namespace wgqb::browsertest {
namespace {

// Runs the probe (one launcher run) and returns the title it printed.
std::string RunProbe(const std::string& dataFolder, const std::string& url) {
  std::string command = std::string(COOKIE_PROBE) + " '" + dataFolder + "' '" + url + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
    output += buffer;
  }
  if (!output.empty() && output.back() == '\n') {
    output.pop_back();
  }
  return output;
}

namespace fs = std::filesystem;

// Every folder and file below root whose permission bits are not the owner's
// alone (0700 for folders, 0600 for files), with its mode.
std::vector<std::string> OpenToOthers(const fs::path& root) {
  std::vector<std::string> open;
  const auto check = [&](const fs::path& path) {
    const fs::file_status status = fs::symlink_status(path);
    const auto mode = static_cast<unsigned>(status.permissions());
    const unsigned wanted = fs::is_directory(status) ? 0700 : 0600;
    if (!fs::is_symlink(status) && (mode & 0777) != wanted) {
      open.push_back(path.string() + " " + std::to_string(mode & 0777));
    }
  };
  check(root);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    check(entry.path());
  }
  return open;
}

class CookieRestartTest : public testsupport::DisplayStackTest {};

TEST_F(CookieRestartTest, ALoginCookieSurvivesARestart) {
  TestWebServer server;
  const std::string folder = (Stack().Root() / "restart-webdata").string();
  EXPECT_EQ(RunProbe(folder, server.Url("/setcookie")), "cookie set");
  EXPECT_EQ(RunProbe(folder, server.Url("/showcookie")), "cookie:login=yes");
  const std::string other = (Stack().Root() / "other-webdata").string();
  EXPECT_EQ(RunProbe(other, server.Url("/showcookie")), "cookie:");
}

// The website data holds the player's login: owner-only, as a browser keeps
// its profile, also what an earlier version left open to others.
TEST_F(CookieRestartTest, TheWebsiteDataIsTheOwnersAlone) {
  TestWebServer server;
  const fs::path folder = Stack().Root() / "private-webdata";
  fs::remove_all(folder);
  fs::create_directories(folder / "data" / "old");
  std::ofstream(folder / "data" / "old" / "left.txt") << "older data";
  for (const fs::path& path : {folder, folder / "data", folder / "data" / "old"}) {
    fs::permissions(path, fs::perms(0755));
  }
  fs::permissions(folder / "data" / "old" / "left.txt", fs::perms(0644));

  EXPECT_EQ(RunProbe(folder.string(), server.Url("/setcookie")), "cookie set");

  EXPECT_TRUE(fs::exists(folder / "cookies.sqlite"));
  EXPECT_EQ(OpenToOthers(folder), std::vector<std::string>{});
}

}  // namespace
}  // namespace wgqb::browsertest
