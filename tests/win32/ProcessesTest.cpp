#include <gtest/gtest.h>

#include "platform/win32/WinApi.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Processes.h"
#include "platform/win32/Win32Handles.h"
#include "tests/unit/core/TestHome.h"
#include "tests/win32/Utf8Path.h"

// The process snapshot and ending processes, with copies of a waiting
// program under a name of the test's own.

namespace {

class ProcessesTest : public testing::Test {
 protected:
  ProcessesTest() { std::filesystem::copy_file(WAITING_PROGRAM, program_); }

  ~ProcessesTest() override {
    for (const TKernelHandle& process : started_) {
      TerminateProcess(process.get(), 1);
      WaitForSingleObject(process.get(), 10 * 1000);
    }
  }

  // The process's id; its handle stays with the test.
  DWORD Start() {
    std::wstring commandLine = L"\"" + program_.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
      ADD_FAILURE() << "the waiting program does not start: error " << GetLastError();
      return 0;
    }
    CloseHandle(info.hThread);
    started_.push_back(OwnHandle(info.hProcess));
    return info.dwProcessId;
  }

  HANDLE Handle(std::size_t index) const { return started_.at(index).get(); }

  std::vector<std::uint32_t> IdsRunning(const std::string& exeName) const {
    std::vector<std::uint32_t> ids;
    for (const TRunningProcess& process : RunningProcesses()) {
      if (process.ExeName == exeName) {
        ids.push_back(process.Id);
      }
    }
    return ids;
  }

  TestHome home_;
  const std::string exeName_ = "wgqb-waiting-" + std::to_string(GetCurrentProcessId()) + ".exe";
  const std::filesystem::path program_ = home_.Root() / exeName_;
  std::vector<TKernelHandle> started_;
};

TEST_F(ProcessesTest, TheSnapshotNamesEveryRunningProgramByItsFileName) {
  const DWORD first = Start();
  const DWORD second = Start();
  std::vector<std::uint32_t> ids = IdsRunning(exeName_);
  std::ranges::sort(ids);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{std::min(first, second), std::max(first, second)}));
  // Other tests of this program may run beside this one.
  EXPECT_TRUE(std::ranges::count(IdsRunning("wgqb_win32_service_tests.exe"), CurrentProcessId()));
}

TEST_F(ProcessesTest, EndingAProcessEndsThatOneAlone) {
  const DWORD first = Start();
  Start();
  EndProcess(first);
  ASSERT_EQ(WaitForSingleObject(Handle(0), 10 * 1000), WAIT_OBJECT_0);
  DWORD exitCode = 1;
  GetExitCodeProcess(Handle(0), &exitCode);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(WaitForSingleObject(Handle(1), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(IdsRunning(exeName_).size(), 1u);
}

TEST_F(ProcessesTest, NeitherThisProcessNorIdZeroIsEnded) {
  EndProcess(CurrentProcessId());
  EndProcess(0);
  SUCCEED();
}

}  // namespace
