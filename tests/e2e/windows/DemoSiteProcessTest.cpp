/*
 * Checks the child process wrapper against the real demo site over HTTP on 127.0.0.1. Each test
 * starts its sites in emptied folders of their own and asserts that they run before using their
 * ports. The answers, the request log and the exit status are then compared with what is expected.
 */
#include "tests/e2e/windows/DemoSiteProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <filesystem>

namespace {

std::filesystem::path TestFolder(const std::string& name) {
  // Emptied so that no log of an earlier run precedes the exact comparison of the log. The site's
  // constructor creates the folder again.
  auto folder = std::filesystem::path(testing::TempDir()) / ("demosite-" + name);
  std::filesystem::remove_all(folder);
  return folder;
}

// What the run command relies on: a free port reported in a file, the request log, and a clean
// end on SIGTERM.
TEST(DemoSiteProcessTest, ServesOnAFreePortLogsAndEndsCleanlyOnSigterm) {
  DemoSiteProcess site(TestFolder("serve"));
  ASSERT_TRUE(site.Running());
  httplib::Client client("127.0.0.1", site.Port());
  auto page = client.Get("/wg/launcher/&version=1000");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(site.Log(), "GET /wg/launcher/&version=1000 200\n");
  const int status = site.Stop();
  // Stop gives the raw wait status: WEXITSTATUS has a meaning only if the process exited by
  // itself, not by the signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(DemoSiteProcessTest, TwoSitesGetTwoPorts) {
  DemoSiteProcess first(TestFolder("first"));
  DemoSiteProcess second(TestFolder("second"));
  ASSERT_TRUE(first.Running());
  ASSERT_TRUE(second.Running());
  // Both sites are still alive here, so they cannot share a port.
  EXPECT_NE(first.Port(), second.Port());
}

TEST(DemoSiteProcessTest, ServesItsDemoInstallerAndOffersAnUpdateOnlyWhenAsked) {
  DemoSiteProcess plain(TestFolder("plain"));
  DemoSiteProcess offering(TestFolder("offering"),
                           {"--offer-update", "1.0.0.5", "--signature", "c2ln"});
  ASSERT_TRUE(plain.Running());
  ASSERT_TRUE(offering.Running());
  auto current = httplib::Client("127.0.0.1", plain.Port()).Get("/tolu9/tolu9wgqb/oversea/app.ini");
  auto newer =
      httplib::Client("127.0.0.1", offering.Port()).Get("/tolu9/tolu9wgqb/oversea/app.ini");
  ASSERT_TRUE(current);
  ASSERT_TRUE(newer);
  EXPECT_NE(current->body.find("currentversion=1.0.0.0\r\n"), std::string::npos);
  EXPECT_NE(newer->body.find("currentversion=1.0.0.5\r\n"), std::string::npos);
  EXPECT_NE(newer->body.find("signature=c2ln\r\n"), std::string::npos);
  auto installer =
      httplib::Client("127.0.0.1", plain.Port()).Get("/tolu9/tolu9wgqb/oversea/Setup_XLWG.exe");
  ASSERT_TRUE(installer);
  EXPECT_EQ(installer->status, 200);
  // Searching backwards from position 0 can match only at the start of the body.
  EXPECT_EQ(installer->body.rfind("#!/bin/sh\n", 0), 0u);
}

}  // namespace
