#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "uninstall/uUnInstall.h"

namespace {

struct GObjectDeleter {
  void operator()(void* object) const { g_object_unref(object); }
};
struct GStrvDeleter {
  void operator()(char** strings) const { g_strfreev(strings); }
};

constexpr char kNoFolder[] = "/nonexistent/wgqb-favourites-test";
constexpr char kLink[] = "/home/player/Desktop/wgqb.desktop";

// GSettings finds its schemas once per process, so each case runs in a
// process of its own (which leaves through exit(), so it makes no files to
// clean up), with the favourites kept in memory rather than in the user's
// settings, and no schema but the test's.
class FavouritesTest : public testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("XDG_DATA_HOME", kNoFolder, 1);
    setenv("XDG_DATA_DIRS", kNoFolder, 1);
    unsetenv("GSETTINGS_SCHEMA_DIR");
  }
};

std::unique_ptr<GSettings, GObjectDeleter> ShellSettings() {
  return std::unique_ptr<GSettings, GObjectDeleter>(g_settings_new("org.gnome.shell"));
}

void SetFavourites(const std::vector<const char*>& ids) {
  std::vector<const char*> list = ids;
  list.push_back(nullptr);
  g_settings_set_strv(ShellSettings().get(), "favorite-apps", list.data());
}

std::vector<std::string> Favourites() {
  const std::unique_ptr<char*, GStrvDeleter> ids(
      g_settings_get_strv(ShellSettings().get(), "favorite-apps"));
  return std::vector<std::string>(ids.get(), ids.get() + g_strv_length(ids.get()));
}

// Exits 0 when every favourite is as expected after the calls.
[[noreturn]] void UnpinAndCheck(const std::vector<std::string>& links,
                                const std::vector<std::string>& expected) {
  SetFavourites({"a.desktop", "wgqb.desktop", "b.desktop", "wgqb.desktop"});
  for (const auto& link : links) {
    UnpinFromTaskbar(link);
  }
  std::exit(Favourites() == expected ? 0 : 1);
}

TEST_F(FavouritesTest, TheLinksDesktopFileIdLeavesTheShellsFavourites) {
  setenv("GSETTINGS_SCHEMA_DIR", TEST_SCHEMA_DIR, 1);
  EXPECT_EXIT(UnpinAndCheck({kLink}, {"a.desktop", "b.desktop"}), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(UnpinAndCheck({"/elsewhere/Wgqb.desktop", "/elsewhere/wgqb", "", "/"},
                            {"a.desktop", "wgqb.desktop", "b.desktop", "wgqb.desktop"}),
              testing::ExitedWithCode(0), "");
}

TEST_F(FavouritesTest, WithoutTheShellsSchemaNothingHappens) {
  EXPECT_EXIT(
      {
        UnpinFromTaskbar(kLink);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
