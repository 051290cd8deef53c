#include <gtest/gtest.h>

#include "platform/win32/WinApi.h"

#include <filesystem>
#include <string>

#include "platform/ProcessStart.h"
#include "platform/Processes.h"
#include "tests/unit/core/TestHome.h"

// Detached programs started through CreateProcessW, found in Wine's process list.

namespace {

std::uint32_t IdRunning(const std::string& exeName) {
  for (const TRunningProcess& process : RunningProcesses()) {
    if (process.ExeName == exeName) {
      return process.Id;
    }
  }
  return 0;
}

// A folder name that a command line would split or a shell would act on.
TEST(ProcessStartTest, AProgramStartsWhateverItsPathHolds) {
  const TestHome home;
  const std::string exeName = "wgqb started " + std::to_string(GetCurrentProcessId()) + ".exe";
  const std::filesystem::path folder = home.Root() / "a&b^c%d!e (1)";
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(WAITING_PROGRAM, folder / exeName);
  ASSERT_TRUE(StartDetachedProgram(folder / exeName));
  const std::uint32_t id = IdRunning(exeName);
  ASSERT_NE(id, 0u);
  EndProcess(id);
  EXPECT_FALSE(StartDetachedProgram(folder / "missing.exe"));
}

}  // namespace
