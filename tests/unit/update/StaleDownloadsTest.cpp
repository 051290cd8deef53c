/*
 * Fills a folder with files that differ in name, age and kind, runs the clean-up once and compares
 * what is left. A file goes only if it has a download's name, is older than the cutoff and is a
 * plain file; each survivor breaks one of these conditions.
 */
#include "windows/StaleDownloads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/unit/core/TestHome.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The order of a directory listing is unspecified, so the names are sorted to compare with a fixed
// list.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(StaleDownloadsTest, OnlyOldPlainFilesOfTheDownloadsNamesGo) {
  TestHome home;
  const fs::path folder = home.Root() / "program";
  const fs::path elsewhere = home.Root() / "elsewhere";
  const auto now = fs::file_time_type::clock::now();
  const auto old = now - 1h;
  const auto make = [&](const std::string& name, fs::file_time_type written) {
    WriteFile(folder / name, name);
    fs::last_write_time(folder / name, written);
  };
  make("Setup_tolu9rvk.partQ1w2E3", old);
  make("Setup_tolu9rvk", old);
  // The name fits but the file is one minute old, so it may belong to a download that is still
  // running.
  make("Setup_tolu9rvk.partFresh1", now - 1min);
  make("Setup_tolu9rvk.exe", old);
  make("xSetup_tolu9rvk.part123456", old);
  WriteFile(elsewhere / "file", "the player's");
  fs::last_write_time(elsewhere / "file", old);
  // The link's target is an old plain file, so judging by the target would remove the link. Both
  // the link and the player's file must stay.
  fs::create_symlink(elsewhere / "file", folder / "Setup_tolu9rvk.partLink00");
  // The name fits and the time is set back as well, so only its being a directory keeps it.
  fs::create_directories(folder / "Setup_tolu9rvk.partDir000");
  fs::last_write_time(folder / "Setup_tolu9rvk.partDir000", old);

  RemoveStaleDownloads(folder, "Setup_tolu9rvk", now - kStaleDownloadAge);

  EXPECT_EQ(Names(folder),
            (std::vector<std::string>{"Setup_tolu9rvk.exe", "Setup_tolu9rvk.partDir000",
                                      "Setup_tolu9rvk.partFresh1", "Setup_tolu9rvk.partLink00",
                                      "xSetup_tolu9rvk.part123456"}));
  EXPECT_EQ(ReadFile(elsewhere / "file"), "the player's");
}

}  // namespace
