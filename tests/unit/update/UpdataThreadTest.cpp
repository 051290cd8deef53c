#include "windows/UpdataThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "LocalWebServer.h"
#include "StandInUpdateWindows.h"
#include "core/IniFile.h"
#include "core/uPublicUnit.h"
#include "platform/Application.h"
#include "tests/support/headless/HeadlessApp.h"
#include "tests/unit/core/TestHome.h"
#include "windows/InstallerSignature.h"

namespace {

using namespace std::chrono_literals;

// Filler that makes the installer large enough to be watched on its way. The slow route sends
// 65536 / 25 = 2621 bytes at a time, so the filler and the short script take 26 chunks with a
// pause of 50 ms before each.
constexpr std::size_t kSlowPadding = 64 * 1024;

const std::string kTitle = "星樂霧港奇兵錄";
const std::string kFailure = "網絡出錯";
// The checker's question must match this text exactly, because the tests compare whole message
// boxes.
std::string Offer(const std::string& version) {
  return "檢測到最新版本" + version + "，確認更新！";
}

// Used to build an over-long range: "77," has 3 characters and 1020 times "7," has 2040, so the
// next item starts after 2043. Its first four digits, "1000", then end at character 2047.
std::string RepeatedText(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) {
    repeated += text;
  }
  return repeated;
}

// Each test gets its own home, server, keys and program folder. The handlers run on the server's
// threads and read FVersionFile and FInstallerServed when a request comes, without a lock, so a
// test must set both before it runs the checker and leave them alone until the run has ended.
class UpdataThreadTest : public testing::Test {
 protected:
  void SetUp() override {
    Application().SetTitle(kTitle);
    std::filesystem::create_directories(FProgramFolder);
    // The handler reads the member at each request, so a test can change the offer between runs
    // without a new route.
    FServer.Routes().Get("/app.ini", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(FVersionFile, "text/plain");
    });
    FServer.Routes().Get("/setup", [this](const httplib::Request&, httplib::Response& response) {
      ++FInstallerRequests;
      response.set_content(FInstallerServed, "application/octet-stream");
    });
    FServer.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
    });
    FServer.Routes().Get("/failing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
    });
    // The route redirects to itself, so the request ends only when the client stops following.
    FServer.Routes().Get("/loop", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/loop");
    });
    FServer.Routes().Get("/oversized", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("[version]\ncurrentversion=1.0.0.5\n;" + std::string(1024 * 1024, 'x'),
                           "text/plain");
    });
    // A body without end, and one declared far larger than an installer may be.
    FServer.Routes().Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
      // The body is chunked, so no length is declared, and the provider goes on until a write
      // fails. Only the bytes received can tell the client to stop.
      response.set_chunked_content_provider("application/octet-stream",
                                            [this](std::size_t, httplib::DataSink& sink) {
                                              const std::string chunk(64 * 1024, 'e');
                                              // Counted before the write, so the sum is what was
                                              // produced for sending and can be more than what
                                              // arrived.
                                              FEndlessBytesSent += chunk.size();
                                              return sink.write(chunk.data(), chunk.size());
                                            });
    });
    FServer.Routes().Get(
        "/declared-huge", [](const httplib::Request&, httplib::Response& response) {
          // Declares 2^40 bytes, which is 1 TiB, but makes at most 64 KiB per call, so the server
          // never holds the body in memory.
          response.set_content_provider(
              std::size_t{1} << 40, "application/octet-stream",
              [](std::size_t, std::size_t length, httplib::DataSink& sink) {
                const std::string chunk(std::min<std::size_t>(length, 64 * 1024), 'h');
                return sink.write(chunk.data(), chunk.size());
              });
        });
    ServeStall(FServer, "/stall", 1000);
    ServeBrokenBody(FServer, "/broken", 1024 * 1024, 4096);
    // About 1.3 s for an installer offered with kSlowPadding.
    ServeSlowly(
        FServer, "/slow", [this] { return FInstallerServed; }, kSlowPadding / 25, 50ms);
    // The routes are in place before the server starts to listen. The port was already bound when
    // FServer was built, so its URLs are valid from then on.
    FServer.Start();

    // The values are positional: version URL, installer URL, public key, executable path, limits.
    // A change in the order of the members of TUpdateSettings has to be followed here. The stall
    // limit of one second keeps the tests with stalled lines short.
    FSettings = {FServer.Url("/app.ini"), FServer.Url("/setup"), FKeys.PublicKey,
                 (FProgramFolder / "wgqb").string(),
                 THttpLimits{.ConnectTimeout = 2000ms, .StallTimeout = 1s}};
  }

  // An installer that leaves a marker when it runs, signed with the
  // installation's key, and made larger by a comment of `padding` bytes.
  void OfferSignedInstaller(const std::string& version, std::size_t padding = 0) {
    // The script writes a temporary file and renames it, so the marker appears in one step and
    // InstallerRan cannot see it half made. The padding sits behind a "#", so it changes the size
    // but not what the script does.
    FInstallerServed = "#!/bin/sh\necho ran > '" + FMarker.string() + ".tmp' && mv '" +
                       FMarker.string() + ".tmp' '" + FMarker.string() + "'\n#" +
                       std::string(padding, 'x') + "\n";
    // The copy to be signed lies outside the program folder, so it does not show up in
    // FilesBesideTheProgram. The signature covers exactly the bytes in FInstallerServed, and
    // changing them afterwards makes it invalid.
    const auto unsigned_ = FHome.Root() / "unsigned";
    WriteFile(unsigned_, FInstallerServed);
    FVersionFile = "[version]\ncurrentversion=" + version +
                   "\nsignature=" + SignInstaller(unsigned_, version, FKeys.SecretKey).value() +
                   "\n";
  }

  void RecordVersion(const std::string& version) {
    TIniFile(IniFilePath(true)).WriteString("Common", "LastTimeUpGradeVersion", version);
  }
  // The default "(none)" tells a missing record apart from one that is empty.
  std::string RecordedVersion() const {
    return TIniFile(IniFilePath(true)).ReadString("Common", "LastTimeUpGradeVersion", "(none)");
  }

  // Runs the checker to its end while this thread serves as the GUI thread.
  std::vector<std::string> RunChecker() { return RunChecker(FWindows); }
  std::vector<std::string> RunChecker(TStandInWindows& windows) {
    return RunUpdateChecker(FApp, windows, FSettings);
  }

  // The names come in directory order, which is unspecified, so a test that expects more than one
  // has to sort them.
  std::vector<std::string> FilesBesideTheProgram() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FProgramFolder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // The installer runs as a process of its own and may finish after the checker has. This waits
  // for its marker, 3000 times 10 ms or about 30 seconds at most, and returns as soon as it is
  // there.
  bool InstallerRan() {
    for (int tries = 0; tries < 3000 && !std::filesystem::exists(FMarker); ++tries) {
      std::this_thread::sleep_for(10ms);
    }
    return std::filesystem::exists(FMarker);
  }

  // The order of the members matters: the paths below are built from FHome.Root(), and FWindows
  // needs the backend of FApp, so both have to be declared first.
  TestHome FHome;
  HeadlessApp FApp;
  TStandInWindows FWindows{FApp.Backend()};
  TLocalWebServer FServer;
  const TSigningKeys FKeys = GenerateSigningKeys();
  const std::filesystem::path FProgramFolder = FHome.Root() / "program";
  const std::filesystem::path FInstaller = FProgramFolder / "Setup_tolu9rvk";
  const std::filesystem::path FMarker = FHome.Root() / "installer-ran";
  std::string FVersionFile;
  std::string FInstallerServed;
  // Both counters are atomic because the server's threads raise them while the test's thread reads
  // them.
  std::atomic<int> FInstallerRequests = 0;
  std::atomic<std::uint64_t> FEndlessBytesSent = 0;
  TUpdateSettings FSettings;
};

TEST_F(UpdataThreadTest, ASignedUpdateIsOfferedDownloadedStartedAndRecorded) {
  OfferSignedInstaller("1.0.0.5");

  // The whole list is compared, so a missing, extra or reordered call fails. Progress reports are
  // not in this log and are looked at separately.
  EXPECT_EQ(RunChecker(), (std::vector<std::string>{"box: " + Offer("1.0.0.5"), "HideLauncher",
                                                    "ShowProgress", "CloseProgress", "CloseApp"}));
  ASSERT_FALSE(FWindows.Progress().empty());
  // The last report has to cover the complete file, even if it comes soon after the one before.
  EXPECT_EQ(FWindows.Progress().back().Received, FInstallerServed.size());
  EXPECT_TRUE(InstallerRan());
  EXPECT_EQ(RecordedVersion(), "1.0.0.5");
  EXPECT_EQ(ReadFile(FInstaller), FInstallerServed);
  EXPECT_TRUE((std::filesystem::status(FInstaller).permissions() &
               std::filesystem::perms::owner_exec) != std::filesystem::perms::none);
  // Only the installer under its final name is left: the partial download and the copy of the
  // version file are gone.
  EXPECT_EQ(FilesBesideTheProgram(), std::vector<std::string>{"Setup_tolu9rvk"});
}

TEST_F(UpdataThreadTest, TheDecisionFollowsVersionRecordAndRange) {
  struct TCase {
    std::string VersionFile;
    std::optional<std::string> Recorded;
    bool Offered;
  };
  // The rows with a range show the running version counting as 1000: "900-999,1001" leaves it out,
  // while "990-1010" takes it in. A missing lower end is accepted ("-1000") but a missing upper
  // end is not ("1000-"). An empty item hides what follows it, as in ",1000", but not a match
  // before it, as in "1000,,5". A record that is no version counts like no record.
  const TCase cases[] = {
      {"currentversion=1.0.0.5", std::nullopt, true},
      {"currentversion=1.0.0.5", "1.0.0.5", false},
      {"currentversion=1.0.0.5", "1.0.0.4", true},
      {"currentversion=1.0.0.5", "1.0.0.6", false},
      {"currentversion=1.0.0.5", "not a version", true},
      {"currentversion=1.0.0.0", std::nullopt, false},
      {"currentversion=1.1", std::nullopt, false},
      {"currentversion=1.0.0.5\nupgraderange=900-999,1001", std::nullopt, false},
      {"currentversion=1.0.0.5\nupgraderange=1000", std::nullopt, true},
      {"currentversion=1.0.0.5\nupgraderange=990-1010", std::nullopt, true},
      {"currentversion=1.0.0.5\nupgraderange=-1000", std::nullopt, true},
      {"currentversion=1.0.0.5\nupgraderange=,1000", std::nullopt, false},
      {"currentversion=1.0.0.5\nupgraderange=1000,,5", std::nullopt, true},
      {"currentversion=1.0.0.5\nupgraderange=1000-", std::nullopt, false},
      {"upgraderange=1000", std::nullopt, false},
      {"currentversion=newest", std::nullopt, false},
      {"currentversion=", std::nullopt, false},
      // Cut by the reader in its last item, 10000-10010, to end in ",1000".
      {"currentversion=1.0.0.5\nupgraderange=77," + RepeatedText("7,", 1020) + "10000-10010",
       std::nullopt, false},
  };
  // An accepted offer then ends in a 404, so no row installs anything and the record must be
  // unchanged in all of them, offered or not.
  FSettings.InstallerUrl = FServer.Url("/missing");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.VersionFile + " recorded " + c.Recorded.value_or("nothing"));
    // Without this the record of the previous row would still be there and could decide a row that
    // expects none.
    std::filesystem::remove(IniFilePath(true));
    if (c.Recorded) {
      RecordVersion(*c.Recorded);
    }
    FVersionFile = "[version]\n" + c.VersionFile + "\n";
    // The backend keeps the boxes of all earlier rows, so this count marks where those of the
    // coming run begin.
    const auto boxesBefore = FApp.Backend().MessageBoxes().size();

    RunChecker();

    const auto& boxes = FApp.Backend().MessageBoxes();
    // The size is tested first, since the index is valid only if a box was added. The offer has to
    // be the first new box; the box for the failed download may follow it.
    const bool offered = boxes.size() > boxesBefore && boxes[boxesBefore].Text == Offer("1.0.0.5");
    EXPECT_EQ(offered, c.Offered);
    EXPECT_EQ(RecordedVersion(), c.Recorded.value_or("(none)"));
    EXPECT_TRUE(FilesBesideTheProgram().empty());
  }
}

TEST_F(UpdataThreadTest, AnUnavailableVersionFileEndsTheCheckSilently) {
  OfferSignedInstaller("1.0.0.5");
  // The failures, in order: connection refused, 404, 500, a stalled body, an endless redirect, a
  // body that is too large and one that breaks off. The player must not hear of any of them.
  const std::string urls[] = {RefusingUrl("/app.ini"), FServer.Url("/missing"),
                              FServer.Url("/failing"), FServer.Url("/stall"),
                              FServer.Url("/loop"),    FServer.Url("/oversized"),
                              FServer.Url("/broken")};
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    FSettings.VersionUrl = url;
    EXPECT_TRUE(RunChecker().empty());
    EXPECT_TRUE(FilesBesideTheProgram().empty());
    EXPECT_EQ(RecordedVersion(), "(none)");
  }
}

TEST_F(UpdataThreadTest, AVersionFileThatCannotBeCopiedBesideTheProgramEndsTheCheck) {
  OfferSignedInstaller("1.0.0.5");
  // The folder "absent" is never created, so the copy, which goes to the executable's path with
  // ".ini" added, has nowhere to be written.
  FSettings.ExecutablePath = (FProgramFolder / "absent" / "wgqb").string();
  EXPECT_TRUE(RunChecker().empty());
}

// A link left where the copy goes must not make the checker write elsewhere.
TEST_F(UpdataThreadTest, TheVersionFileCopyReplacesALinkAtItsNameInsteadOfFollowingIt) {
  OfferSignedInstaller("1.0.0.5");
  // The 404 ends the run after the offer. The offer itself shows that the version file was still
  // copied and read although a link stood in its place.
  FSettings.InstallerUrl = FServer.Url("/missing");
  const auto victim = FHome.Root() / "victim";
  WriteFile(victim, "keep me");
  std::filesystem::create_symlink(victim, FSettings.ExecutablePath + ".ini");

  EXPECT_EQ(RunChecker().front(), "box: " + Offer("1.0.0.5"));
  EXPECT_EQ(ReadFile(victim), "keep me");
  EXPECT_TRUE(FilesBesideTheProgram().empty());
}

TEST_F(UpdataThreadTest, WithoutAPublicKeyNoUpdateIsOfferedOrDownloaded) {
  OfferSignedInstaller("1.0.0.5");
  FSettings.PublicKey.clear();

  // Standard error is captured only around the run, so the text holds what was said during the
  // check. Exactly one newline is expected below, which means a single line of complaint.
  testing::internal::CaptureStderr();
  const auto calls = RunChecker();
  const std::string said = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(FInstallerRequests, 0);
  EXPECT_NE(said.find("UpdatePublicKey"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_TRUE(FilesBesideTheProgram().empty());
  EXPECT_EQ(RecordedVersion(), "(none)");
}

TEST_F(UpdataThreadTest, AFailedDownloadShowsTheLauncherAgainAndKeepsTheRecord) {
  OfferSignedInstaller("1.0.0.5");
  RecordVersion("1.0.0.1");
  // A file already under the final name must survive a failed download, so the new bytes may not
  // be written over it as they arrive. It was written just now and is therefore too young to be
  // cleared away as stale.
  WriteFile(FInstaller, "an older installer");
  FSettings.InstallerUrl = FServer.Url("/broken");

  EXPECT_EQ(RunChecker(),
            (std::vector<std::string>{"box: " + Offer("1.0.0.5"), "HideLauncher", "ShowProgress",
                                      "CloseProgress", "box: " + kFailure, "ShowLauncher"}));
  EXPECT_EQ(RecordedVersion(), "1.0.0.1");
  EXPECT_EQ(ReadFile(FInstaller), "an older installer");
  EXPECT_EQ(FilesBesideTheProgram(), std::vector<std::string>{"Setup_tolu9rvk"});
}

TEST_F(UpdataThreadTest, AnInstallerWithoutAValidSignatureIsRemovedAndNeverStarted) {
  struct TCase {
    const char* What;
    std::function<void()> Spoil;
  };
  // Each Spoil breaks one thing after a valid offer has been set up: the bytes, the signature line
  // or the key that checks it.
  const TCase cases[] = {
      {"tampered installer", [this] { FInstallerServed += "echo tampered\n"; }},
      {"no signature", [this] { FVersionFile = "[version]\ncurrentversion=1.0.0.5\n"; }},
      {"signature by another key",
       [this] { FSettings.PublicKey = GenerateSigningKeys().PublicKey; }},
      {"key not base64", [this] { FSettings.PublicKey = "not a key"; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Two of the cases replace the key, so it is put back first. Spoil has to come last, because
    // OfferSignedInstaller would write over its changes to the installer and the version file.
    FSettings.PublicKey = FKeys.PublicKey;
    OfferSignedInstaller("1.0.0.5");
    c.Spoil();

    const auto calls = RunChecker();

    // FWindows logs across all the cases, so only the last three calls are compared. This
    // assertion stops the test before end() - 3 could point in front of the list.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"CloseProgress", "box: " + kFailure, "ShowLauncher"}));
    EXPECT_TRUE(FilesBesideTheProgram().empty());
    EXPECT_EQ(RecordedVersion(), "(none)");
    EXPECT_FALSE(std::filesystem::exists(FMarker));
  }
}

// Someone who answers the version file offers a genuine installer under
// another version: an older one as the highest version there is (which would
// freeze updates for good), or one already recorded as a newer one (a replay).
// The signature holds only for the version it was made for.
TEST_F(UpdataThreadTest, AnInstallerOfferedUnderAnotherVersionThanItWasSignedAsIsRefused) {
  struct TCase {
    const char* SignedAs;
    const char* OfferedAs;
    std::optional<std::string> Recorded;
  };
  const TCase cases[] = {
      {"1.0.0.3", "2147483647", std::nullopt},
      {"1.0.0.5", "1.0.0.9", "1.0.0.5"},
      {"1.0.0.5", "10.0.5", std::nullopt},
      {"1.0.0.5", "1.0.0.50", "1.0.0.5"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.SignedAs) + " offered as " + c.OfferedAs);
    std::filesystem::remove(IniFilePath(true));
    if (c.Recorded) {
      RecordVersion(*c.Recorded);
    }
    OfferSignedInstaller(c.SignedAs);
    // Replaces the first match only, which is the currentversion line because it stands before the
    // signature. The signature stays the one made for SignedAs.
    FVersionFile.replace(FVersionFile.find(c.SignedAs), std::string(c.SignedAs).size(),
                         c.OfferedAs);
    TStandInWindows windows(FApp.Backend());

    EXPECT_EQ(RunChecker(windows), (std::vector<std::string>{
                                       "box: " + Offer(c.OfferedAs), "HideLauncher", "ShowProgress",
                                       "CloseProgress", "box: " + kFailure, "ShowLauncher"}));
    EXPECT_EQ(RecordedVersion(), c.Recorded.value_or("(none)"));
    EXPECT_TRUE(FilesBesideTheProgram().empty());
    EXPECT_FALSE(std::filesystem::exists(FMarker));
  }
}

// An endless body, or one declared larger than an installer may be, is broken
// off at the cap: the player hears of a network error and nothing stays.
TEST_F(UpdataThreadTest, AnInstallerDownloadStopsAtTheCap) {
  // A cap of 1 MiB is reached after 16 chunks of 64 KiB, which keeps the endless case short.
  constexpr std::uint64_t kCap = 1024 * 1024;
  FSettings.MaxInstallerBytes = kCap;
  for (const char* path : {"/endless", "/declared-huge"}) {
    SCOPED_TRACE(path);
    OfferSignedInstaller("1.0.0.5");
    FSettings.InstallerUrl = FServer.Url(path);
    TStandInWindows windows(FApp.Backend());

    EXPECT_EQ(RunChecker(windows),
              (std::vector<std::string>{"box: " + Offer("1.0.0.5"), "HideLauncher", "ShowProgress",
                                        "CloseProgress", "box: " + kFailure, "ShowLauncher"}));
    EXPECT_TRUE(FilesBesideTheProgram().empty());
    EXPECT_EQ(RecordedVersion(), "(none)");
    for (const TDownloadProgress& progress : windows.Progress()) {
      // No report may show more than the cap, so the count has to stop there and not one chunk
      // later.
      EXPECT_LE(progress.Received, kCap);
    }
  }
  // More than 512 KiB must have been produced, at least nine chunks. This rules out that the
  // endless download failed early for another reason and passed the checks above by accident.
  EXPECT_GT(FEndlessBytesSent, kCap / 2) << "the endless body was sent";
}

// Downloads broken off by an ended launcher, and an installer that has run,
// go at the next check; what a running download writes stays.
TEST_F(UpdataThreadTest, StaleDownloadsBesideTheProgramGoAtTheNextCheck) {
  const auto old = std::filesystem::file_time_type::clock::now() - 1h;
  // The names cover a partial file with a random ending, a finished installer and a partial file
  // with nothing after ".part".
  for (const char* name : {"Setup_tolu9rvk.partAb12Cd", "Setup_tolu9rvk", "Setup_tolu9rvk.part"}) {
    WriteFile(FProgramFolder / name, "stale");
    std::filesystem::last_write_time(FProgramFolder / name, old);
  }
  // This file keeps its fresh write time, which is what marks it as a download in progress. The
  // notes below are old, but their name is not a download's.
  WriteFile(FProgramFolder / "Setup_tolu9rvk.partLive99", "being written");
  WriteFile(FProgramFolder / "notes.txt", "the player's");
  std::filesystem::last_write_time(FProgramFolder / "notes.txt", old);
  FVersionFile = "[version]\ncurrentversion=1.0.0.0\n";

  EXPECT_TRUE(RunChecker().empty());

  std::vector<std::string> left = FilesBesideTheProgram();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"Setup_tolu9rvk.partLive99", "notes.txt"}));
}

// The window hears from the transfer itself: the declared size, the bytes as
// they arrive and the rate, a few times a second, and the last report when
// the whole installer is there.
TEST_F(UpdataThreadTest, TheProgressWindowFollowsTheTransferAFewTimesASecond) {
  OfferSignedInstaller("1.0.0.5", kSlowPadding);
  FSettings.InstallerUrl = FServer.Url("/slow");
  const auto start = std::chrono::steady_clock::now();

  const auto calls = RunChecker();

  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(calls.back(), "CloseApp");
  const auto& progress = FWindows.Progress();
  ASSERT_GE(progress.size(), 3u);
  // The allowance of two is for the first report and the final one, which need not wait for the
  // interval. A run of 1.3 seconds gives 1.3 / 0.25 + 2 = 7.2, so at most seven reports.
  EXPECT_LE(progress.size(), took.count() / 0.25 + 2) << "at most one every 250 ms and the last";
  const std::uint64_t size = FInstallerServed.size();
  EXPECT_EQ(progress.back().Received, size);
  EXPECT_EQ(progress.back().Total, size);
  // Equal neighbours pass, but a count that goes back does not.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end(),
                             [](const auto& a, const auto& b) { return a.Received < b.Received; }));
  // One report from the middle of the transfer is enough, but it must have the full size and a
  // rate above zero. Reports at the start and the end alone would not show a moving window.
  const bool partway = std::any_of(progress.begin(), progress.end(), [&](const auto& p) {
    return p.Received > 0 && p.Received < size && p.Total == size && p.BytesPerSecond > 0;
  });
  EXPECT_TRUE(partway) << "the window shows the transfer while it runs";
}

// The player cancels while data arrives or while the line has stalled: the
// transfer stops at once (on the stalled line within the second that the
// transfer takes to report), no partial file stays, the launcher comes back,
// and there is no box and no record.
TEST_F(UpdataThreadTest, CancellingStopsTheDownloadAndBringsTheLauncherBackSilently) {
  struct TCase {
    const char* What;
    const char* Path;
    std::uint64_t CancelAtBytes;
  };
  // On the slow route the threshold is 65536 / 5 = 13107 bytes. Five chunks give 13105, so it
  // takes a sixth before a report can reach it. The stalled route sends 10 bytes and then nothing,
  // so a threshold of 1 is met by the only data that comes.
  const TCase cases[] = {{"while data arrives", "/slow", kSlowPadding / 5},
                         {"on a stalled line", "/stall", 1}};
  // With the usual limit of one second the stalled line would end by itself. At 30 seconds only
  // the cancellation can end it within the two seconds allowed below.
  FSettings.Limits.StallTimeout = 30s;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    OfferSignedInstaller("1.0.0.5", kSlowPadding);
    FSettings.InstallerUrl = FServer.Url(c.Path);
    TStandInWindows windows(FApp.Backend());
    windows.CancelOnceReceived(c.CancelAtBytes);

    const auto calls = RunChecker(windows);

    // Shows that the cancellation really took place, and has to pass before the time is read from
    // the optional.
    ASSERT_TRUE(windows.CancelledAt());
    EXPECT_LT(std::chrono::steady_clock::now() - *windows.CancelledAt(), 2s);
    // After the progress window closes only ShowLauncher follows: no failure box, as after a
    // broken download, and no CloseApp, as after a finished one.
    EXPECT_EQ(calls, (std::vector<std::string>{"box: " + Offer("1.0.0.5"), "HideLauncher",
                                               "ShowProgress", "CloseProgress", "ShowLauncher"}));
    EXPECT_TRUE(FilesBesideTheProgram().empty());
    EXPECT_EQ(RecordedVersion(), "(none)");
    EXPECT_FALSE(std::filesystem::exists(FMarker));
  }
}

}  // namespace
