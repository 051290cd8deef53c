#include "platform/posix/ThemeIcons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/unit/core/TestHome.h"

namespace {

namespace fs = std::filesystem;

// Every path below folder, links not followed.
std::vector<std::string> Everything(const fs::path& folder) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    paths.push_back(entry.path().lexically_relative(folder).string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// A theme the player keeps as well: its index and cache, their own icons,
// links in the theme and links where the launcher's icons would be.
TEST(ThemeIconsTest, OnlyTheInstalledIconFilesGoAndOnlyTheFoldersTheyLeaveEmpty) {
  TestHome home;
  const fs::path data = home.DataHome();
  const fs::path theme = data / "icons" / "hicolor";
  const fs::path elsewhere = home.Root() / "player's icons";
  WriteFile(theme / "index.theme", "[Icon Theme]\nName=Hicolor\n");
  WriteFile(theme / "icon-theme.cache", "cache");
  WriteFile(elsewhere / "apps" / "wgqb.png", "the player's own");
  WriteFile(elsewhere / "picture.png", "the player's own");
  fs::create_directory_symlink(elsewhere, theme / "my-icons");
  fs::create_directory_symlink(elsewhere, theme / "512x512");
  fs::create_directory_symlink(elsewhere, theme / "32x32");
  WriteFile(theme / "16x16" / "apps" / "wgqb.png", "icon");
  WriteFile(theme / "48x48" / "apps" / "wgqb.png", "icon");
  WriteFile(theme / "48x48" / "apps" / "other.png", "another program's icon");
  fs::create_directories(theme / "64x64" / "apps");
  fs::create_symlink(elsewhere / "picture.png", theme / "64x64" / "apps" / "wgqb.png");
  WriteFile(theme / "256x256" / "apps" / "wgqb.png", "icon");
  WriteFile(theme / "256x256" / "places" / "folder.png", "another icon");

  RemoveThemeIcons(data.string());

  EXPECT_EQ(Everything(theme),
            (std::vector<std::string>{"256x256", "256x256/places", "256x256/places/folder.png",
                                      "32x32", "48x48", "48x48/apps", "48x48/apps/other.png",
                                      "512x512", "64x64", "64x64/apps", "64x64/apps/wgqb.png",
                                      "icon-theme.cache", "index.theme", "my-icons"}));
  EXPECT_EQ(Everything(elsewhere),
            (std::vector<std::string>{"apps", "apps/wgqb.png", "picture.png"}));
}

TEST(ThemeIconsTest, AThemeThatHeldOnlyTheLaunchersIconsGoesWithThem) {
  TestHome home;
  const fs::path data = home.DataHome();
  for (const char* size :
       {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
    WriteFile(data / "icons" / "hicolor" / size / "apps" / "wgqb.png", "icon");
  }

  RemoveThemeIcons(data.string());

  EXPECT_FALSE(fs::exists(data / "icons"));
  EXPECT_TRUE(fs::exists(data));
}

// The installer and the uninstaller agree on the sizes.
TEST(ThemeIconsTest, EverySizeTheInstallerCopiesIsRemoved) {
  TestHome home;
  const fs::path data = home.DataHome();
  for (const auto& size : fs::directory_iterator(WGQB_ICONS_DIR "/hicolor")) {
    WriteFile(data / "icons" / "hicolor" / size.path().filename() / "apps" / "wgqb.png", "icon");
  }

  RemoveThemeIcons(data.string());

  EXPECT_FALSE(fs::exists(data / "icons"));
}

}  // namespace
