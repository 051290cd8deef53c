/*
 * Starts small shell scripts through the process starter and lets them report from inside how they
 * were started. A script writes its findings to a file beside itself, and the test waits for that
 * file, since a detached process gives no result to wait on.
 */
#include "platform/ProcessStart.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/unit/core/TestHome.h"

namespace {

// The file appears once the started program wrote it whole (it is renamed into place).
std::string WaitForFile(const std::filesystem::path& path) {
  // Waits at most about 30 s, 3000 tries of 10 ms; after that the placeholder text makes the
  // comparison fail readably.
  for (int tries = 0; tries < 3000 && !std::filesystem::exists(path); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::filesystem::exists(path) ? ReadFile(path) : "(never written)";
}

class ProcessStartTest : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(FFolder); }

  // A program that reports how it was started.
  void WriteProbe() {
    // Where stdout and stderr lead is read before the braces, because inside them stdout is
    // already the report file. Field 6 of /proc/PID/stat is the session id, which equals the
    // process id in a session leader. Splitting at spaces works because the program's own name has
    // none.
    WriteFile(FProgram,
              "#!/bin/sh\n"
              "out=$(readlink /proc/$$/fd/1)\n"
              "err=$(readlink /proc/$$/fd/2)\n"
              "{\n"
              "  echo \"arguments=$#\"\n"
              "  echo \"stdin=$(readlink /proc/$$/fd/0)\"\n"
              "  echo \"stdout=$out\"\n"
              "  echo \"stderr=$err\"\n"
              "  echo \"folder=$(pwd)\"\n"
              "  echo \"variable=$WGQB_PROBE_VARIABLE\"\n"
              "  [ \"$(cut -d' ' -f6 /proc/$$/stat)\" = \"$$\" ] && echo 'own session'\n"
              "} > \"$0.tmp\" && mv \"$0.tmp\" \"$0.report\"\n");
    std::filesystem::permissions(FProgram, std::filesystem::perms::owner_all);
  }

  TestHome FHome;
  // Spaces, a semicolon and a substitution would break the start if the path went through a shell
  // unquoted.
  const std::filesystem::path FFolder = FHome.Root() / "folder with spaces; and $(signs)";
  const std::filesystem::path FProgram = FFolder / "probe";
};

TEST_F(ProcessStartTest, TheProgramRunsAloneInItsOwnSessionWithOurEnvironmentAndFolder) {
  WriteProbe();
  FHome.Set("WGQB_PROBE_VARIABLE", "inherited");
  const auto folder = std::filesystem::current_path();

  ASSERT_TRUE(StartDetachedProgram(FProgram));

  EXPECT_EQ(WaitForFile(FFolder / "probe.report"),
            "arguments=0\nstdin=/dev/null\nstdout=/dev/null\nstderr=/dev/null\nfolder=" +
                folder.string() + "\nvariable=inherited\nown session\n");
}

// A script runs by sh, detached like a program, and only when nothing else
// wants the processor: the scheduling policy SCHED_IDLE (5).
TEST_F(ProcessStartTest, AScriptRunsByShAtTheLowestPriority) {
  // There is no #! line and no execute permission, so this runs only if sh is given the file.
  // Field 41 of /proc/PID/stat is the scheduling policy.
  WriteFile(FProgram,
            "policy=$(cut -d' ' -f41 /proc/$$/stat)\n"
            "echo \"policy=$policy stdin=$(readlink /proc/$$/fd/0)\" > \"$0.tmp\"\n"
            "mv \"$0.tmp\" \"$0.report\"\n");

  ASSERT_TRUE(StartDetachedScript(FProgram));

  EXPECT_EQ(WaitForFile(FFolder / "probe.report"), "policy=5 stdin=/dev/null\n");
}

TEST_F(ProcessStartTest, AProgramThatCannotStartIsReportedNotFatal) {
  WriteFile(FProgram, "#!/bin/sh\n");
  EXPECT_FALSE(StartDetachedProgram(FProgram)) << "not executable";
  EXPECT_FALSE(StartDetachedProgram(FFolder / "absent"));
}

}  // namespace
