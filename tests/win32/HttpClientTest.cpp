#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "platform/http/HttpClient.h"
#include "tests/support/HttpFaults.h"
#include "tests/unit/core/TestHome.h"
#include "tests/win32/LoopbackHttpServer.h"

// GETs through Wine's WinHTTP against a server on 127.0.0.1 that answers,
// fails or stalls as each path says.

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kSlowBytes = 64 * 1024;
const std::string kSmall = "[version]\ncurrentversion=1.0.0.5\n";

// A stall ends after one second instead of thirty; the behaviour is that of the defaults.
const THttpLimits kQuickLimits{.ConnectTimeout = 2000ms, .StallTimeout = 1s};

std::string Sized(int status, const std::string& body) {
  return ResponseHead(status, "Content-Length: " + std::to_string(body.size()) + "\r\n") + body;
}

std::string Redirect(const std::string& to) {
  return ResponseHead(302, "Location: " + to + "\r\nContent-Length: 0\r\n");
}

void Serve(const std::string& path, const TServerConnection& client) {
  if (path == "/small") {
    client.Send(Sized(200, kSmall));
  } else if (path == "/exact" || path == "/oversized") {
    client.Send(Sized(200, std::string(kMiB + (path == "/oversized" ? 1 : 0), 'a')));
  } else if (path == "/missing" || path == "/failing") {
    client.Send(Sized(path == "/missing" ? 404 : 500, "not here"));
  } else if (path == "/loop") {
    client.Send(Redirect("/loop"));
  } else if (path.starts_with("/hop/")) {
    const int left = std::stoi(path.substr(5));
    client.Send(Redirect(left == 0 ? "/small" : "/hop/" + std::to_string(left - 1)));
  } else if (path == "/silent") {
    client.Pause(60s);
  } else if (path == "/stall") {
    client.Send(ResponseHead(200, "Content-Length: 1000\r\n")) && client.Pause(60s);
  } else if (path == "/broken") {
    client.Send(ResponseHead(200, "Content-Length: " + std::to_string(4 * kMiB) + "\r\n") +
                std::string(kMiB, 'b'));
  } else if (path == "/unsized") {
    client.Send(ResponseHead(200, "") + kSmall);
  } else if (path == "/slow") {
    if (!client.Send(ResponseHead(200, "Content-Length: " + std::to_string(kSlowBytes) + "\r\n"))) {
      return;
    }
    for (std::size_t sent = 0; sent < kSlowBytes; sent += kSlowBytes / 16) {
      if (!client.Pause(20ms) || !client.Send(std::string(kSlowBytes / 16, 's'))) {
        return;
      }
    }
  } else {
    client.Send(Sized(404, ""));
  }
}

class HttpClientTest : public testing::Test {
 protected:
  HttpClientTest() { std::filesystem::create_directories(folder_); }

  bool FolderIsEmpty() const { return std::filesystem::is_empty(folder_); }

  TestHome home_;
  const std::filesystem::path folder_ = home_.Root() / "downloads";
  TLoopbackHttpServer server_{Serve};
};

TEST_F(HttpClientTest, TheBodyArrivesWholeWithinTheCapWithOrWithoutADeclaredSize) {
  ASSERT_TRUE(HttpClientStartUp());
  EXPECT_EQ(HttpGetToMemory(server_.Url("/small"), kMiB, kQuickLimits), kSmall);
  EXPECT_EQ(HttpGetToMemory(server_.Url("/exact"), kMiB, kQuickLimits).value_or("").size(), kMiB);
  EXPECT_EQ(HttpGetToMemory(server_.Url("/unsized"), kMiB, kQuickLimits), kSmall);
  EXPECT_EQ(HttpGetToMemory(server_.Url("/hop/4"), kMiB, kQuickLimits), kSmall)
      << "five redirects are followed";
  EXPECT_FALSE(HttpGetToMemory(server_.Url("/oversized"), kMiB, kQuickLimits));
}

TEST_F(HttpClientTest, EveryFailureIsAFailedGetThatLeavesNothing) {
  const auto url = [this](const std::string& scheme, const std::string& path) {
    return server_.Url(path, scheme);
  };
  const auto cases =
      HttpFaults(url, TLoopbackHttpServer::RefusingUrl, "file:///C:/windows/win.ini");
  for (const auto& [what, url] : cases) {
    EXPECT_FALSE(HttpGetToMemory(url, kMiB, kQuickLimits)) << what;
    EXPECT_FALSE(HttpGetToFile(url, folder_ / "download", kQuickLimits)) << what;
    EXPECT_TRUE(FolderIsEmpty()) << what << ": something was left";
  }
}

TEST_F(HttpClientTest, EachLimitEndsAGetThatGoesPastIt) {
  for (const THttpLimitCase& c : HttpLimitCases(kQuickLimits, kMiB)) {
    EXPECT_FALSE(HttpGetToMemory(server_.Url(c.Path), kMiB, c.Limits)) << c.What;
    EXPECT_FALSE(HttpGetToFile(server_.Url(c.Path), folder_ / "download", c.Limits)) << c.What;
    EXPECT_TRUE(FolderIsEmpty()) << c.What << ": something was left";
  }
  THttpLimits exactCap = kQuickLimits;
  exactCap.MaxBodyBytes = kMiB;
  EXPECT_TRUE(HttpGetToFile(server_.Url("/exact"), folder_ / "download", exactCap));
}

TEST_F(HttpClientTest, TheTargetIsReplacedOnlyByAWholeBody) {
  const std::filesystem::path target = folder_ / "wgqb-setup.exe";
  WriteFile(target, "previous");
  EXPECT_FALSE(HttpGetToFile(server_.Url("/broken"), target, kQuickLimits));
  EXPECT_EQ(ReadFile(target), "previous");
  EXPECT_TRUE(HttpGetToFile(server_.Url("/exact"), target, kQuickLimits));
  EXPECT_TRUE(ReadFile(target) == std::string(kMiB, 'a')) << "the whole body";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
  EXPECT_FALSE(HttpGetToFile(server_.Url("/small"), folder_ / "absent" / "x", kQuickLimits));
}

TEST_F(HttpClientTest, TheProgressIsReportedWhileTheBodyArrives) {
  using TReport = std::pair<std::uint64_t, std::uint64_t>;
  std::vector<TReport> reports;
  std::vector<std::string> namesMeanwhile;
  const THttpProgress record = [&](std::uint64_t received, std::uint64_t total) {
    reports.emplace_back(received, total);
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      namesMeanwhile.push_back(entry.path().filename().string());
    }
    return true;
  };
  ASSERT_TRUE(HttpGetToFile(server_.Url("/slow"), folder_ / "download", kQuickLimits, record));
  ASSERT_FALSE(reports.empty());
  EXPECT_TRUE(
      std::all_of(namesMeanwhile.begin(), namesMeanwhile.end(),
                  [](const std::string& name) { return name.starts_with("download.part"); }))
      << "a broken-off download is known by its name";
  EXPECT_EQ(reports.back(), (TReport{kSlowBytes, kSlowBytes}));
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  EXPECT_GT(std::count_if(reports.begin(), reports.end(),
                          [](const TReport& report) {
                            return report.first > 0 && report.first < kSlowBytes &&
                                   report.second == kSlowBytes;
                          }),
            1);
}

// A stop takes effect at the next report, within about a second even where
// nothing arrives (the stall time here would hold the transfer for 30 s).
TEST_F(HttpClientTest, AStopFromTheProgressEndsTheTransferAndLeavesTheTargetAlone) {
  const THttpLimits patient{.ConnectTimeout = 2000ms, .StallTimeout = 30s};
  for (const char* path : {"/slow", "/stall", "/silent"}) {
    SCOPED_TRACE(path);
    const std::filesystem::path target = folder_ / "download";
    WriteFile(target, "previous");
    std::atomic<bool> stop = false;
    std::thread stopper([&] {
      std::this_thread::sleep_for(200ms);
      stop = true;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(HttpGetToFile(server_.Url(path), target, patient,
                               [&](std::uint64_t, std::uint64_t) { return !stop; }));
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(ReadFile(target), "previous");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
  }
}

}  // namespace
