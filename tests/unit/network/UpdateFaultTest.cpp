#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/uPublicConfig.h"
#include "platform/Application.h"
#include "tests/support/headless/HeadlessApp.h"
#include "tests/unit/core/TestHome.h"
#include "tests/unit/network/FaultySite.h"
#include "tests/unit/update/StandInUpdateWindows.h"
#include "windows/InstallerSignature.h"
#include "windows/UpdataThread.h"

namespace {

using namespace std::chrono_literals;

// The documented 15 s and 30 s shortened; the trickle stays below 1 byte/s
// while no pause in it is as long as the low-speed time.
constexpr THttpLimits kLimits{.ConnectTimeout = 2000ms, .StallTimeout = 3s};
constexpr auto kTricklePause = 2s;
// A connection at the last moment, then a stalled transfer.
constexpr auto kBound = kLimits.ConnectTimeout + kLimits.StallTimeout + 2s;

const std::string kFailure = "網絡出錯";
const std::string kOffer = "檢測到最新版本1.0.0.5，確認更新！";
// What the player sees of an offered update whose download fails.
const std::vector<std::string> kFailedUpdate{"box: " + kOffer, "HideLauncher",     "ShowProgress",
                                             "CloseProgress",  "box: " + kFailure, "ShowLauncher"};

// The update checker meets each fault on one of its two fetches; the other
// one is served whole. Everything a fetch would act on is valid, so a fault
// that slipped through would show as an offer or an update.
class UpdateFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    Application().SetTitle("星樂霧港奇兵錄");
    std::filesystem::create_directories(FProgramFolder);
    WriteFile(FHome.Root() / "installer", FInstaller);
    FVersionFile = "[version]\ncurrentversion=1.0.0.5\nsignature=" +
                   SignInstaller(FHome.Root() / "installer", "1.0.0.5", FKeys.SecretKey).value() +
                   "\n";
  }

  struct TRun {
    std::vector<std::string> Calls;
    std::chrono::milliseconds Took;
  };

  TRun RunChecker(const std::string& versionUrl, const std::string& installerUrl) {
    const TUpdateSettings settings{versionUrl, installerUrl, FKeys.PublicKey,
                                   (FProgramFolder / "wgqb").string(), kLimits};
    TStandInWindows windows(FApp.Backend());
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> calls = RunUpdateChecker(FApp, windows, settings);
    return {std::move(calls), std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - start)};
  }

  TFaultySite Site(TNetworkFault fault, const std::string& body) const {
    return TFaultySite(fault, body, kTricklePause, FCertificate);
  }

  std::vector<std::string> FilesBesideTheProgram() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FProgramFolder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  TestHome FHome;
  HeadlessApp FApp;
  const TSigningKeys FKeys = GenerateSigningKeys();
  const TCertificateFiles FCertificate = MakeUnvouchedCertificate(FHome.Root());
  const std::filesystem::path FProgramFolder = FHome.Root() / "program";
  const std::string FInstaller = "#!/bin/sh\nexit 0\n";
  std::string FVersionFile;
};

TEST_F(UpdateFaultTest, AFaultyVersionFileEndsTheCheckSilentlyInTime) {
  const TFaultySite missingInstaller = Site(TNetworkFault::NotFound, "");
  ASSERT_EQ(RunChecker(Site(TNetworkFault::None, FVersionFile).Url(), missingInstaller.Url()).Calls,
            kFailedUpdate)
      << "served whole, the version file offers an update";
  const std::string oversized = FVersionFile + ";" + std::string(1024 * 1024, 'x') + "\n";

  for (const TFaultRow& row : kFaultRows) {
    SCOPED_TRACE(row.Name);
    TFaultySite site =
        Site(row.Fault, row.Fault == TNetworkFault::Oversized ? oversized : FVersionFile);
    const TSiteDeadline deadline(site, kBound + 1s);

    const TRun run = RunChecker(site.Url(), missingInstaller.Url());

    ReportRowTime("version file", row.Name, run.Took);
    EXPECT_LE(run.Took, kBound);
    EXPECT_TRUE(run.Calls.empty());
    EXPECT_TRUE(FilesBesideTheProgram().empty());
  }
}

TEST_F(UpdateFaultTest, AFaultyInstallerDownloadSaysSoAndBringsTheLauncherBackInTime) {
  const TFaultySite versionFile = Site(TNetworkFault::None, FVersionFile);

  for (const TFaultRow& row : kFaultRows) {
    // The installer has no size cap.
    if (row.Fault == TNetworkFault::Oversized) {
      continue;
    }
    SCOPED_TRACE(row.Name);
    TFaultySite site = Site(row.Fault, FInstaller);
    const TSiteDeadline deadline(site, kBound + 1s);

    const TRun run = RunChecker(versionFile.Url(), site.Url());

    ReportRowTime("installer", row.Name, run.Took);
    EXPECT_LE(run.Took, kBound);
    EXPECT_EQ(run.Calls, kFailedUpdate);
    EXPECT_TRUE(FilesBesideTheProgram().empty());
    EXPECT_EQ(ReadLastUpgradeVersion(), "0.0.0.0");
  }
  const TFaultySite whole = Site(TNetworkFault::None, FInstaller);
  EXPECT_EQ(RunChecker(versionFile.Url(), whole.Url()).Calls.back(), "CloseApp")
      << "served whole, the installer is started";
}

}  // namespace
