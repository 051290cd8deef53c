#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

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

class CookieRestartTest : public testsupport::DisplayStackTest {};

TEST_F(CookieRestartTest, ALoginCookieSurvivesARestart) {
  TestWebServer server;
  const std::string folder = (Stack().Root() / "restart-webdata").string();
  EXPECT_EQ(RunProbe(folder, server.Url("/setcookie")), "cookie set");
  EXPECT_EQ(RunProbe(folder, server.Url("/showcookie")), "cookie:login=yes");
  const std::string other = (Stack().Root() / "other-webdata").string();
  EXPECT_EQ(RunProbe(other, server.Url("/showcookie")), "cookie:");
}

}  // namespace
}  // namespace wgqb::browsertest
