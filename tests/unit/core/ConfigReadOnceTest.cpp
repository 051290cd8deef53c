// The settings store of our own reads lander.ini once for all its keys
// (where the system's private-profile functions keep the file, they read it).
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "core/uPublicConfig.h"
#include "platform/FileBytes.h"
#include "tests/unit/core/TestHome.h"

namespace {

namespace fs = std::filesystem;

// How often a file is opened from now on, as the system reports it.
class FileOpenings {
 public:
  explicit FileOpenings(const fs::path& file) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // The closings too: the system merges an event into an unread one just like it.
    EXPECT_GE(inotify_add_watch(fd_, file.c_str(), IN_OPEN | IN_CLOSE), 0) << file;
  }
  ~FileOpenings() { close(fd_); }
  FileOpenings(const FileOpenings&) = delete;
  FileOpenings& operator=(const FileOpenings&) = delete;

  // The openings reported since the last call; the system reports each one
  // before the call that opened the file returns.
  int Count() {
    int count = 0;
    alignas(inotify_event) std::array<char, 4096> buffer{};
    ssize_t got = 0;
    while ((got = read(fd_, buffer.data(), buffer.size())) > 0) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        count += (event->mask & IN_OPEN) != 0 ? 1 : 0;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return count;
  }

 private:
  int fd_;
};

TEST(ConfigReadOnceTest, ALargeLanderIniIsReadOnceForAllItsKeys) {
  const TestHome home;
  // Line breaks up to the size the reader still takes, with the section at the end.
  const std::string section = "[Common]\nLanderExeName=big\nTopMost=1\nAutoRun=2\n";
  WriteFile(home.DataFolder() / "lander.ini",
            std::string(MaxConfigFileBytes - section.size(), '\n') + section);
  FileOpenings openings(home.DataFolder() / "lander.ini");
  LoadLanderConfig();
  EXPECT_EQ(openings.Count(), 1);
  EXPECT_EQ(LanderExeName, "big");
  EXPECT_TRUE(TopMost);
  EXPECT_EQ(AutoRun, 2);
  EXPECT_EQ(GameLoginUrl, "https://www.tolu9.com/wg/launcher/&version=1000");
}

}  // namespace
