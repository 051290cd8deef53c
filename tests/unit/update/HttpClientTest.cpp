#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "LocalWebServer.h"
#include "tests/support/HttpFaults.h"
#include "tests/unit/core/TestHome.h"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kSlowBytes = 64 * 1024;

// A stall ends after one second instead of thirty; the behaviour is that of the defaults.
const THttpLimits kQuickLimits{.ConnectTimeout = 2000ms, .StallTimeout = 1s};

class HttpClientTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(FFolder);
    auto& routes = FServer.Routes();
    routes.Get("/small", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("[version]\ncurrentversion=1.0.0.5\n", "text/plain");
    });
    routes.Get("/exact", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(kMiB, 'a'), "application/octet-stream");
    });
    routes.Get("/oversized", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(kMiB + 1, 'a'), "application/octet-stream");
    });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("not here", "text/plain");
    });
    routes.Get("/failing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
      response.set_content("broken", "text/plain");
    });
    routes.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/loop");
    });
    routes.Get(R"(/hop/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
      const int left = std::stoi(request.matches[1]);
      response.set_redirect(left == 0 ? "/small" : "/hop/" + std::to_string(left - 1));
    });
    ServeSilence(FServer, "/silent");
    ServeStall(FServer, "/stall", 1000);
    ServeBrokenBody(FServer, "/broken", 4 * kMiB, kMiB);
    ServeSlowly(
        FServer, "/slow", [] { return std::string(kSlowBytes, 's'); }, kSlowBytes / 16, 20ms);
    FServer.Start();
  }

  TLocalWebServer FServer;
  TestHome FHome;
  // Built from FHome, so it has to be declared after it.
  const std::filesystem::path FFolder = FHome.Root() / "downloads";
};

TEST_F(HttpClientTest, GetToMemoryDeliversTheBodyWithinTheCap) {
  EXPECT_EQ(HttpGetToMemory(FServer.Url("/small"), kMiB, kQuickLimits),
            "[version]\ncurrentversion=1.0.0.5\n");
  EXPECT_EQ(HttpGetToMemory(FServer.Url("/exact"), kMiB, kQuickLimits)->size(), kMiB);
}

TEST_F(HttpClientTest, EveryFailureIsAFailedGet) {
  const auto url = [this](const std::string& scheme, const std::string& path) {
    const std::string address = FServer.Url(path);
    return scheme + address.substr(address.find(':'));
  };
  for (const auto& [what, address] : HttpFaults(url, RefusingUrl, "file:///etc/hostname")) {
    EXPECT_FALSE(HttpGetToMemory(address, kMiB, kQuickLimits)) << what;
    EXPECT_FALSE(HttpGetToFile(address, FFolder / "download", kQuickLimits)) << what;
    EXPECT_TRUE(std::filesystem::is_empty(FFolder)) << what << ": something was left";
  }
}

TEST_F(HttpClientTest, ABodyOverTheCapIsAFailedGet) {
  EXPECT_FALSE(HttpGetToMemory(FServer.Url("/oversized"), kMiB, kQuickLimits));
}

// Every limit ends a GET that goes past it, into memory and into a file alike,
// and leaves nothing behind.
TEST_F(HttpClientTest, EachLimitEndsAGetThatGoesPastIt) {
  for (const THttpLimitCase& c : HttpLimitCases(kQuickLimits, kMiB)) {
    EXPECT_FALSE(HttpGetToMemory(FServer.Url(c.Path), kMiB, c.Limits)) << c.What;
    EXPECT_FALSE(HttpGetToFile(FServer.Url(c.Path), FFolder / "download", c.Limits)) << c.What;
    EXPECT_TRUE(std::filesystem::is_empty(FFolder)) << c.What << ": something was left";
  }
  THttpLimits exactCap = kQuickLimits;
  exactCap.MaxBodyBytes = kMiB;
  EXPECT_TRUE(HttpGetToFile(FServer.Url("/exact"), FFolder / "download", exactCap));
}

TEST_F(HttpClientTest, FiveRedirectsAreFollowed) {
  EXPECT_TRUE(HttpGetToMemory(FServer.Url("/hop/4"), kMiB, kQuickLimits));
}

TEST_F(HttpClientTest, GetToFileReplacesTheTargetOnlyWhenComplete) {
  const auto target = FFolder / "download";
  // The old content tells an untouched target from one that was emptied or half written.
  WriteFile(target, "previous");

  EXPECT_FALSE(HttpGetToFile(FServer.Url("/broken"), target, kQuickLimits));
  EXPECT_EQ(ReadFile(target), "previous");

  EXPECT_TRUE(HttpGetToFile(FServer.Url("/exact"), target, kQuickLimits));
  EXPECT_EQ(ReadFile(target), std::string(kMiB, 'a'));
  // The target is the one entry left: the partial file of the broken download is gone, and so is
  // that of the complete one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FFolder), {}), 1);
}

TEST_F(HttpClientTest, GetToFileFailsWhenTheFolderIsMissing) {
  EXPECT_FALSE(HttpGetToFile(FServer.Url("/small"), FFolder / "absent" / "download", kQuickLimits));
}

TEST_F(HttpClientTest, GetToFileReportsTheProgressOfTheTransfer) {
  using TReport = std::pair<std::uint64_t, std::uint64_t>;
  std::vector<TReport> reports;
  const THttpProgress record = [&](std::uint64_t received, std::uint64_t total) {
    reports.emplace_back(received, total);
    return true;
  };

  ASSERT_TRUE(HttpGetToFile(FServer.Url("/slow"), FFolder / "download", kQuickLimits, record));

  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), (TReport{kSlowBytes, kSlowBytes}));
  // Pairs compare by the received count first and then by the total, so the count may stand still
  // but not fall back.
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  const auto partway = std::count_if(reports.begin(), reports.end(), [](const auto& report) {
    return report.first > 0 && report.first < kSlowBytes && report.second == kSlowBytes;
  });
  EXPECT_GT(partway, 1) << "the transfer is reported while it runs";
}

// A stop takes effect at the next report: while data arrives, or within about
// a second on a line where nothing arrives (the stall here would otherwise
// hold the transfer for 30 s).
TEST_F(HttpClientTest, AStopFromTheProgressEndsTheTransferAtOnceAndLeavesTheTargetAlone) {
  struct TCase {
    const char* What;
    const char* Path;
  };
  const TCase cases[] = {{"while data arrives", "/slow"}, {"on a stalled line", "/stall"}};
  const THttpLimits patient{.ConnectTimeout = 2000ms, .StallTimeout = 30s};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const auto target = FFolder / "download";
    WriteFile(target, "previous");
    std::atomic<bool> stop = false;
    std::thread stopper([&] {
      std::this_thread::sleep_for(200ms);
      stop = true;
    });
    const auto start = std::chrono::steady_clock::now();

    EXPECT_FALSE(HttpGetToFile(FServer.Url(c.Path), target, patient,
                               [&](std::uint64_t, std::uint64_t) { return !stop; }));

    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(ReadFile(target), "previous");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FFolder), {}), 1)
        << "the partial file is gone";
  }
}

// Certificates are checked: a server whose certificate no authority vouches
// for is refused, even on the right host name.
TEST(HttpClientTlsTest, AnUnvouchedCertificateIsRefused) {
  TestHome home;
  const TCertificateFiles files = MakeUnvouchedCertificate(home.Root());
  TLocalWebServer server(files.Certificate, files.Key);
  // The route would answer, so a client that accepted the certificate would get a body and fail
  // the test.
  server.Routes().Get("/small", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("[version]\n", "text/plain");
  });
  server.Start();

  EXPECT_FALSE(HttpGetToMemory(server.Url("/small"), kMiB, kQuickLimits));
}

}  // namespace
