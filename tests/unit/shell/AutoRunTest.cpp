/*
 * Tests the desktop file in the autostart folder that starts the launcher with the session. Each
 * test works in a temporary home, which has to be in place before the launcher configuration is
 * loaded. Entries are read back through GLib's key-file parser; the session test also runs
 * desktop-file-validate on them and launches them through GIO, with an ArgumentRecorder in the
 * launcher's place. The other tests cover which entries count as set, and what adding and removing
 * must leave alone.
 */
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/uPublicConfig.h"
#include "core/uPublicUnit.h"
#include "platform/Application.h"
#include "tests/unit/core/TestHome.h"
#include "tests/unit/shell/ArgumentRecorder.h"

namespace {

const std::string kTitle = "星樂霧港奇兵錄";
const std::string kForeignEntry =
    "[Desktop Entry]\nType=Application\nName=Other\nExec=/usr/bin/other --flag\n";

struct GObjectDeleter {
  void operator()(void* object) const { g_object_unref(object); }
};
struct KeyFileDeleter {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
struct GFreeDeleter {
  void operator()(char* text) const { g_free(text); }
};

// GIO asks the session bus about launches; with no bus and no display it
// cannot start one of its own.
void IsolateFromSession(TestHome& home) {
  home.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home.Root() / "no-bus").string());
  home.Set("DISPLAY", std::nullopt);
}

std::filesystem::path EntryPath(const TestHome& home, const std::string& name) {
  return home.ConfigHome() / "autostart" / (name + ".desktop");
}

// Gives nullopt both when the file can't be parsed and when it has no Exec key.
// g_key_file_get_string already undoes the key file's own backslash escapes, so callers get the
// command line with its quoting still in place.
std::optional<std::string> ExecOf(const std::filesystem::path& entry) {
  std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
  if (!g_key_file_load_from_file(file.get(), entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
    return std::nullopt;
  }
  std::unique_ptr<char, GFreeDeleter> exec(
      g_key_file_get_string(file.get(), G_KEY_FILE_DESKTOP_GROUP, "Exec", nullptr));
  return exec ? std::optional<std::string>(exec.get()) : std::nullopt;
}

// The command line of the entry by the desktop-entry rules: the value
// unescaped, "%%" read as "%" (the entry has no other field code), then split
// and unquoted.
std::vector<std::string> ExecArguments(const std::filesystem::path& entry) {
  auto exec = ExecOf(entry).value_or("");
  // Searching on from at + 1 keeps the "%" just produced from pairing with the next one: "100%%%%"
  // becomes "100%%", not "100%".
  for (auto at = exec.find("%%"); at != std::string::npos; at = exec.find("%%", at + 1)) {
    exec.erase(at, 1);
  }
  int count = 0;
  char** argv = nullptr;
  // A line with broken quoting gives an empty list, which then fails the comparison with the
  // expected arguments.
  if (!g_shell_parse_argv(exec.c_str(), &count, &argv, nullptr)) {
    return {};
  }
  // The strings are copied, since g_strfreev releases the originals next.
  std::vector<std::string> arguments(argv, argv + count);
  g_strfreev(argv);
  return arguments;
}

// desktop-file-validate's findings; empty when the entry is clean.
std::string ValidatorFindings(const std::filesystem::path& entry) {
  std::string program = "desktop-file-validate";
  std::string path = entry.string();
  // GLib takes an array of non-const char pointers that ends in a null pointer, hence the local
  // strings and data().
  char* argv[] = {program.data(), path.data(), nullptr};
  char* out = nullptr;
  char* err = nullptr;
  int status = 0;
  if (!g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out, &err,
                    &status, nullptr)) {
    return "desktop-file-validate did not run";
  }
  std::unique_ptr<char, GFreeDeleter> outText(out);
  std::unique_ptr<char, GFreeDeleter> errText(err);
  std::string findings = std::string(outText.get()) + errText.get();
  // A validator that exits with an error but prints nothing must not pass as having no findings.
  if (!g_spawn_check_wait_status(status, nullptr)) {
    findings += "(failed)";
  }
  return findings;
}

// Starts the entry the way a desktop session starts its autostart entries.
bool LaunchAsSessionWould(const std::filesystem::path& entry) {
  // GIO returns null for an entry it can't load or whose program it can't find; both count as not
  // started.
  std::unique_ptr<GDesktopAppInfo, GObjectDeleter> info(
      g_desktop_app_info_new_from_filename(entry.c_str()));
  return info && g_app_info_launch(G_APP_INFO(info.get()), nullptr, nullptr, nullptr);
}

class AutoRunTest : public ::testing::Test {
 protected:
  // home_ is a member, so the temporary home exists before the configuration is loaded here.
  void SetUp() override {
    Application().SetTitle(kTitle);
    LoadLanderConfig();
  }

  std::filesystem::path TitleEntry() const { return EntryPath(home_, kTitle); }

  TestHome home_;
};

TEST(AutoRunSessionStart, SessionStartsTheInstalledLauncherWhateverItsFolderIsCalled) {
  Application().SetTitle(kTitle);
  struct Case {
    std::string folderName;
    // GLib looks for the program under its Exec text before it turns "%%"
    // into "%", so a GLib session refuses a launcher path with a "%" in it.
    bool glibStartsIt;
  };
  // The names hold characters that a shell, the Exec quoting rules or the key-file format treat
  // specially, so a missing escape at one of these levels changes the parsed or the received
  // arguments.
  const Case cases[] = {
      {"plain", true},          {"two words", true},   {"say \"hi\"", true},
      {"it's", true},           {"cost $HOME", true},  {"run `id`", true},
      {"back\\slash", true},    {"a;b & c|d", true},   {"line\nbreak", true},
      {"~tilde #hash", true},   {"(paren) *?", true},  {"<angle> =eq", true},
      {" leading space", true}, {"100% %u %%", false},
  };
  for (const auto& [folderName, glibStartsIt] : cases) {
    SCOPED_TRACE(folderName);
    TestHome home;
    IsolateFromSession(home);
    // Has to come before LoadLanderConfig and DataDir(), which are meant to see the folder under
    // test as part of the data home.
    home.Set("XDG_DATA_HOME", (home.Root() / folderName).string());
    LoadLanderConfig();
    // The record lies outside the oddly named folder, because ArgumentRecorder rejects a path with
    // a single quote, which "it's" would bring in.
    const ArgumentRecorder launcher(DataDir() + "wgqb", home.Root() / "record");
    const std::vector<std::string> expected{launcher.Program().string(), "/autorun"};

    AddAutoRun(kTitle);

    const auto entry = EntryPath(home, kTitle);
    ASSERT_TRUE(std::filesystem::exists(entry));
    EXPECT_EQ(ValidatorFindings(entry), "");
    EXPECT_EQ(ExecArguments(entry), expected);
    // For the "%" folder the checks above have to do, as there is no launch to observe.
    if (glibStartsIt) {
      // Ending the test on a failed launch avoids waiting out the ten-second default of
      // WaitForArguments.
      ASSERT_TRUE(LaunchAsSessionWould(entry));
      EXPECT_EQ(launcher.WaitForArguments(), expected);
    }
  }
}

TEST_F(AutoRunTest, EntryRunsTheConfiguredLauncherNameWithAutorun) {
  struct Case {
    std::optional<std::string> landerIni;
    std::string launcherName;
  };
  // A missing ini file and one without LanderExeName both lead to the name wgqb.
  const Case cases[] = {
      {std::nullopt, "wgqb"},
      {"[Common]\nGameLoginUrl=http://x/\n", "wgqb"},
      {"[Common]\nLanderExeName=wgqb_tw\n", "wgqb_tw"},
  };
  for (const auto& [landerIni, launcherName] : cases) {
    SCOPED_TRACE(launcherName);
    std::filesystem::remove(IniFilePath(false));
    if (landerIni) {
      WriteFile(IniFilePath(false), *landerIni);
    }
    LoadLanderConfig();
    // AddAutoRun keeps an existing entry, so without this the third case would still find wgqb
    // from the second.
    RemoveAutoRun(kTitle);

    AddAutoRun(kTitle);

    EXPECT_EQ(ExecOf(TitleEntry()), "\"" + DataDir() + launcherName + "\" /autorun");
  }
}

TEST_F(AutoRunTest, EmptyNameMeansTheApplicationTitle) {
  AddAutoRun("");

  EXPECT_TRUE(std::filesystem::exists(TitleEntry()));
  EXPECT_TRUE(IsAutoRunSet());
}

TEST_F(AutoRunTest, ExistingEntryOfThatNameStaysAsItIs) {
  WriteFile(TitleEntry(), kForeignEntry);

  AddAutoRun(kTitle);
  // The empty name stands for the title, so both calls meet the same foreign entry.
  AddAutoRun("");

  EXPECT_EQ(ReadFile(TitleEntry()), kForeignEntry);
  EXPECT_TRUE(IsAutoRunSet());
}

TEST_F(AutoRunTest, IsSetForAnyVisibleEntryOfTheTitlesName) {
  struct Case {
    const char* description;
    std::optional<std::string> entry;
    bool isSet;
  };
  // The presence of the file decides unless a key clearly turns the entry off. A flag of "maybe",
  // a file that can't be parsed and an empty file therefore still count as set.
  const Case cases[] = {
      {"no entry", std::nullopt, false},
      {"foreign entry", kForeignEntry, true},
      {"turned off by the desktop", kForeignEntry + "Hidden=true\n", false},
      {"explicitly not hidden", kForeignEntry + "Hidden=false\n", true},
      {"turned off by GNOME", kForeignEntry + "X-GNOME-Autostart-enabled=false\n", false},
      {"left on by GNOME", kForeignEntry + "X-GNOME-Autostart-enabled=true\n", true},
      {"GNOME flag not a boolean", kForeignEntry + "X-GNOME-Autostart-enabled=maybe\n", true},
      {"no key file at all", "\x01 not an entry [", true},
      {"empty file", "", true},
  };
  for (const auto& [description, entry, isSet] : cases) {
    SCOPED_TRACE(description);
    std::filesystem::remove(TitleEntry());
    if (entry) {
      WriteFile(TitleEntry(), *entry);
    }
    EXPECT_EQ(IsAutoRunSet(), isSet);
  }
}

TEST_F(AutoRunTest, AddingTurnsBackOnAnEntryTheDesktopTurnedOff) {
  for (const char* off : {"Hidden=true\n", "X-GNOME-Autostart-enabled=false\n"}) {
    SCOPED_TRACE(off);
    WriteFile(TitleEntry(), kForeignEntry + off);

    AddAutoRun(kTitle);

    EXPECT_TRUE(IsAutoRunSet());
    // Adding does more than clear the flag: the foreign command has given way to the launcher's.
    EXPECT_EQ(ExecOf(TitleEntry()), "\"" + DataDir() + "wgqb\" /autorun");
  }
}

TEST_F(AutoRunTest, OnlyTheTitlesNameCountsAsSet) {
  // The entry is written, but IsAutoRunSet takes no name and looks under the application title.
  AddAutoRun("Other");

  EXPECT_TRUE(std::filesystem::exists(EntryPath(home_, "Other")));
  EXPECT_FALSE(IsAutoRunSet());
}

TEST_F(AutoRunTest, RemoveTakesOnlyTheNamedEntry) {
  AddAutoRun(kTitle);
  WriteFile(EntryPath(home_, "Other"), kForeignEntry);

  RemoveAutoRun(kTitle);
  // This second removal and the one for "Missing" find no file and must pass quietly.
  RemoveAutoRun(kTitle);
  RemoveAutoRun("Missing");

  EXPECT_FALSE(std::filesystem::exists(TitleEntry()));
  EXPECT_FALSE(IsAutoRunSet());
  EXPECT_EQ(ReadFile(EntryPath(home_, "Other")), kForeignEntry);
}

TEST_F(AutoRunTest, WithoutXdgConfigHomeEntriesLiveInHomeConfig) {
  home_.Set("XDG_CONFIG_HOME", std::nullopt);

  AddAutoRun(kTitle);

  // Without the variable, the XDG rules put the configuration home at .config in the home folder.
  EXPECT_TRUE(
      std::filesystem::exists(home_.Home() / ".config" / "autostart" / (kTitle + ".desktop")));
  EXPECT_TRUE(IsAutoRunSet());
}

TEST_F(AutoRunTest, FailuresAreSilent) {
  // A regular file in its place keeps the autostart folder from being created, so no entry can be
  // written or found.
  WriteFile(home_.ConfigHome() / "autostart", "a file where the folder should be");

  AddAutoRun(kTitle);
  RemoveAutoRun(kTitle);

  EXPECT_FALSE(IsAutoRunSet());
}

TEST_F(AutoRunTest, NameThatIsNoFileNameWritesNothingElsewhere) {
  // The length of 8 keeps the embedded NUL; built from the literal alone, the string would end
  // after "nul".
  for (const std::string& name :
       {std::string("../escaped"), std::string("sub/entry"), std::string("nul\0byte", 8)}) {
    SCOPED_TRACE(name);
    AddAutoRun(name);
    RemoveAutoRun(name);
  }

  // Joined to the autostart folder, "../escaped" would end up here, one level higher.
  EXPECT_FALSE(std::filesystem::exists(home_.ConfigHome() / "escaped.desktop"));
  // For such names not even the autostart folder is created.
  EXPECT_FALSE(std::filesystem::exists(home_.ConfigHome() / "autostart"));
}

}  // namespace
