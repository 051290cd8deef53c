#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/IniFile.h"
#include "core/TextEncoding.h"
#include "tests/unit/core/TestHome.h"

extern char** environ;

// A process writing lander.ini is killed at random moments, thousands of
// times: each time the file must read as one whole version, every other line
// byte for byte as it was. A writer killed in the moment between naming its
// finished file and renaming it over lander.ini leaves that file; the next
// write removes it, so at most one is ever there, and none at the end.
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 1000;
const std::string kBefore =
    "; 星樂 settings\r\n[Common]\r\nSiteBase=http://127.0.0.1:8080\r\nCounter=";
const std::string kAfter = "\r\n[History]\r\nPopupList=101,102\r\n";

struct TEncoding {
  const char* Name;
  std::string (*Encode)(std::string_view);
  std::string (*Decode)(std::string_view);
};

std::string Same(std::string_view text) {
  return std::string(text);
}
std::string Utf16WithBom(std::string_view text) {
  return "\xFF\xFE" + Utf8ToUtf16Le(text);
}
std::string FromUtf16WithBom(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") ? Utf16LeToUtf8(bytes.substr(2)) : "(no BOM)";
}

pid_t StartWriter(const fs::path& file) {
  std::string program = WRITER_PROBE;
  std::string path = file.string();
  char* arguments[] = {program.data(), path.data(), nullptr};
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environ), 0);
  return pid;
}

// The counter of a whole version of the file; empty when the file is torn.
std::string CounterIn(const std::string& text) {
  if (!text.starts_with(kBefore) || !text.ends_with(kAfter) ||
      text.size() == kBefore.size() + kAfter.size()) {
    return "";
  }
  const std::string counter =
      text.substr(kBefore.size(), text.size() - kBefore.size() - kAfter.size());
  return counter.find_first_not_of("0123456789") == std::string::npos ? counter : "";
}

std::vector<fs::path> OthersIn(const fs::path& folder, const fs::path& settings) {
  std::vector<fs::path> others;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path() != settings) {
      others.push_back(entry.path());
    }
  }
  return others;
}

class SettingsKillTest : public testing::TestWithParam<TEncoding> {
 protected:
  TestHome home_;
};

TEST_P(SettingsKillTest, AKilledWriterLeavesAWholeVersionAndNothingElse) {
  const TEncoding& encoding = GetParam();
  const fs::path folder = home_.DataFolder();
  const fs::path settings = folder / "lander.ini";
  WriteFile(settings, encoding.Encode(kBefore + "start" + kAfter));
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> pause(0, 4000);

  int failures = 0;
  for (int kill = 0; kill < kKills && failures < 5; ++kill) {
    const pid_t writer = StartWriter(settings);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);

    const std::string text = encoding.Decode(ReadFile(settings));
    if (text != kBefore + "start" + kAfter && CounterIn(text).empty()) {
      ADD_FAILURE() << "torn after kill " << kill << ":\n" << text;
      ++failures;
    }
    const std::vector<fs::path> others = OthersIn(folder, settings);
    if (others.size() > 1 ||
        (others.size() == 1 && CounterIn(encoding.Decode(ReadFile(others.front()))).empty())) {
      ADD_FAILURE() << "after kill " << kill << " left: " << others.front().filename();
      ++failures;
    }
  }
  ASSERT_TRUE(TIniFile(settings.string()).WriteString("Common", "Counter", "0"));
  EXPECT_EQ(OthersIn(folder, settings), std::vector<fs::path>{});
}

INSTANTIATE_TEST_SUITE_P(Encodings, SettingsKillTest,
                         testing::Values(TEncoding{"Utf8", Same, Same},
                                         TEncoding{"Utf16", Utf16WithBom, FromUtf16WithBom}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
