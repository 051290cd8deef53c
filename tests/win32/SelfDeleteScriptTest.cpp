#include <gtest/gtest.h>

#include "platform/win32/WinApi.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/FileBytes.h"
#include "platform/ProcessStart.h"
#include "platform/SelfDeleteScript.h"
#include "platform/win32/Win32Handles.h"
#include "tests/unit/core/TestHome.h"
#include "tests/win32/Utf8Path.h"

// The batch file run by Wine's command interpreter removes a program, its
// folder and itself once the program has ended, whatever the folder's name.

namespace {

namespace fs = std::filesystem;

// Checks once a second, for up to two minutes.
template <class Condition>
bool Eventually(Condition condition) {
  for (int second = 0; second < 120; ++second) {
    if (condition()) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  return condition();
}

TKernelHandle StartProgram(const fs::path& program, DWORD& id) {
  std::wstring commandLine = L"\"" + program.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &info)) {
    return nullptr;
  }
  CloseHandle(info.hThread);
  id = info.dwProcessId;
  return OwnHandle(info.hProcess);
}

class SelfDeleteScriptTest : public testing::TestWithParam<const char*> {
 protected:
  TestHome home_;
};

// "wgqbcanary" would run (from the script's folder) if a name broke out of its quotes.
TEST_P(SelfDeleteScriptTest, TheScriptRemovesTheProgramItsFolderAndItselfAfterTheProgramEnds) {
  const fs::path folder = home_.Root() / PathFromUtf8(GetParam());
  const fs::path program = folder / PathFromUtf8("星樂 wgqb.exe");
  const fs::path settings = folder / "lander.ini";
  const fs::path unplanned = home_.Root() / "kept.txt";
  fs::create_directories(folder);
  fs::copy_file(WAITING_PROGRAM, program);
  WriteFile(settings, "[Common]\r\n");
  WriteFile(unplanned, "kept");

  const auto place = std::get<TScriptFolder>(ScriptFolder());
  const std::string stem = "~wgqbtest" + std::to_string(GetCurrentProcessId());
  const fs::path script = PathFromUtf8(place.Path) / PathFromUtf8(ScriptFileName(stem));
  const fs::path canary = PathFromUtf8(place.Path) / "wgqbcanary.bat";
  const fs::path canaryMark = PathFromUtf8(place.Path) / "wgqbcanary.ran";
  // Tests running at once share the canary: it is replaced, never rewritten in place.
  ASSERT_TRUE(ReplaceFileAtomically(Utf8(canary), "@echo x> \"%~dp0wgqbcanary.ran\"\r\n"));

  DWORD id = 0;
  const TKernelHandle running = StartProgram(program, id);
  ASSERT_TRUE(running);
  const TRemovalPlan plan{{Utf8(program), Utf8(settings)}, {Utf8(folder)}};
  ASSERT_EQ(WriteOwnerOnlyFile(Utf8(script), SelfDeleteScriptText(id, Utf8(program), plan, "")),
            std::nullopt);
  ASSERT_TRUE(StartDetachedScript(script));

  // The script is at work, but the running program holds its file and folder.
  ASSERT_TRUE(Eventually([&] { return !fs::exists(settings); }));
  EXPECT_TRUE(fs::exists(program));

  TerminateProcess(running.get(), 0);
  WaitForSingleObject(running.get(), INFINITE);
  EXPECT_TRUE(Eventually([&] { return !fs::exists(folder) && !fs::exists(script); }));
  EXPECT_TRUE(fs::exists(unplanned));
  EXPECT_FALSE(fs::exists(canaryMark));
}

INSTANTIATE_TEST_SUITE_P(FolderNames, SelfDeleteScriptTest,
                         testing::Values("a&b^c%d!e (1)", "x&wgqbcanary %tries% !tries!",
                                         "星樂 (x86)^&wgqbcanary"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return "Name" + std::to_string(info.index);
                         });

}  // namespace
