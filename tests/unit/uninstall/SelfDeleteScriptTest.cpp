#include "platform/SelfDeleteScript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/FileBytes.h"
#include "platform/posix/ShellQuote.h"
#include "tests/unit/core/TestHome.h"

namespace {

namespace fs = std::filesystem;

// Runs a command with sh and returns what it printed.
std::string Output(const std::string& command) {
  // The deleter closes the pipe and waits for the shell on every way out. If popen fails, the loop
  // does not run and the result is empty.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  char buffer[256];
  // A round reads at most 255 characters, so longer lines arrive in pieces that are joined here.
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
    output += buffer;
  }
  return output;
}

// The id of a process that has already ended.
int EndedProcessId() {
  const pid_t child = fork();
  if (child == 0) {
    _exit(0);
  }
  // Reaping matters: "kill -0" still succeeds for a zombie, and a script waiting for this id would
  // then never get past its first loop.
  waitpid(child, nullptr, 0);
  return child;
}

const char* const kHostileTexts[] = {
    "plain", "a'b $(touch x) ;c", "`id`", "\"quoted\" \\ back", "new\nline", "-rf", "*", "'", ""};

TEST(ShellQuoteTest, EveryTextStandsForItselfInSh) {
  // With %s the text is an argument and not the format, so a percent sign or backslash in it is
  // printed as it stands, and no newline is added.
  for (const char* text : kHostileTexts) {
    EXPECT_EQ(Output("printf %s " + ShellQuote(text)), text) << text;
  }
}

TEST(SelfDeleteScriptTest, TheTextWaitsForTheUninstallerThenRemovesWithABoundedRetry) {
  const TRemovalPlan plan{{"/games/it's/wgqb", "/games/it's/wgqb-webengine.so"},
                          {"/games/it's/Skin", "/games/it's"}};
  EXPECT_EQ(SelfDeleteScriptText(4321, "/games/it's/wgqb", plan, "/tmp/wgqb-uninstall-AbC123"),
            "#!/bin/sh\n"
            "# Removes the uninstalled launcher once the uninstaller has ended.\n"
            "while kill -0 4321 2>/dev/null; do sleep 1; done\n"
            "tries=0\n"
            "while :; do\n"
            "  rm -f -- '/games/it'\\''s/wgqb' '/games/it'\\''s/wgqb-webengine.so'\n"
            "  rmdir -- '/games/it'\\''s/Skin' '/games/it'\\''s' 2>/dev/null\n"
            "  [ -e '/games/it'\\''s/wgqb' ] || break\n"
            "  tries=$((tries + 1))\n"
            "  [ \"$tries\" -lt 60 ] || break\n"
            "  sleep 1\n"
            "done\n"
            "rm -f -- \"$0\"\n"
            "rmdir -- '/tmp/wgqb-uninstall-AbC123' 2>/dev/null\n");
}

// Run for real in a folder whose name would run a command if anything were
// unquoted: it removes what the plan names, runs nothing else, and goes. What
// the plan does not name stays, and so does every folder that holds it.
TEST(SelfDeleteScriptTest, RunWithShItRemovesThePlanAndItselfAndRunsNothingElse) {
  TestHome home;
  const fs::path folder = home.Root() / "a'b $(touch ran) ;c";
  const fs::path keep = home.Root() / "keep";
  WriteFile(keep / "file", "stays");
  const fs::path script = home.Root() / "script.sh";
  for (const bool savedMeanwhile : {false, true}) {
    SCOPED_TRACE(savedMeanwhile ? "a file saved after the plan" : "the plan alone");
    WriteFile(folder / "wgqb", "program");
    WriteFile(folder / "Skin" / "loginback.png", "artwork");
    fs::create_directory_symlink(keep, folder / "link");
    const TRemovalPlan plan{
        {(folder / "wgqb").string(), (folder / "Skin" / "loginback.png").string(),
         (folder / "link").string()},
        {(folder / "Skin").string(), folder.string()}};
    if (savedMeanwhile) {
      WriteFile(folder / "Skin" / "saved.png", "the player's");
    }
    ASSERT_FALSE(WriteOwnerOnlyFile(
                     script.string(),
                     SelfDeleteScriptText(EndedProcessId(), (folder / "wgqb").string(), plan, ""))
                     .has_value());

    EXPECT_EQ(Output("cd '" + home.Root().string() + "' && /bin/sh '" + script.string() + "'"), "");

    EXPECT_EQ(fs::exists(folder), savedMeanwhile);
    if (savedMeanwhile) {
      EXPECT_EQ(ReadFile(folder / "Skin" / "saved.png"), "the player's");
      EXPECT_FALSE(fs::exists(folder / "wgqb"));
      EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "link")));
    }
    EXPECT_FALSE(fs::exists(script));
    EXPECT_EQ(ReadFile(keep / "file"), "stays");
    EXPECT_FALSE(fs::exists(home.Root() / "ran"));
  }
}

TEST(SelfDeleteScriptTest, TheFileIsNewOwnerOnlyAndReplacesAFileOrALinkWithoutFollowingIt) {
  TestHome home;
  const fs::path script = home.Root() / "~wgqbuninstmyself.sh";
  const fs::path victim = home.Root() / "victim";
  WriteFile(victim, "keep me");
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link at the path" : "an earlier script");
    // Clears the result of the round before, as a link cannot be created over an existing path.
    fs::remove(script);
    if (link) {
      fs::create_symlink(victim, script);
    } else {
      // The earlier text is longer than the new one, so overwriting without cutting would leave
      // its tail behind.
      WriteFile(script, "an earlier, longer script\n");
    }

    EXPECT_FALSE(WriteOwnerOnlyFile(script.string(), "new\n").has_value());

    EXPECT_EQ(ReadFile(script), "new\n");
    EXPECT_EQ(ReadFile(victim), "keep me");
    // lstat describes the path itself, so a link left in place would show up as a link and not as
    // the regular file behind it.
    struct stat info {};
    ASSERT_EQ(lstat(script.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  // A folder at the path cannot be replaced by the file, and this has to be reported.
  fs::create_directories(home.Root() / "a folder");
  EXPECT_TRUE(WriteOwnerOnlyFile((home.Root() / "a folder").string(), "x").has_value());
}

TEST(SelfDeleteScriptTest, TheScriptGoesToAFolderOfTheUsersAlone) {
  TestHome home;
  const fs::path runtime = home.Root() / "runtime";
  fs::create_directories(runtime);
  // The folder that is made when the runtime folder will not do is expected in here.
  home.Set("TMPDIR", home.Root().string());

  // With access for the owner alone the runtime folder is used as it is, and MadeForIt stays
  // false.
  fs::permissions(runtime, fs::perms::owner_all);
  home.Set("XDG_RUNTIME_DIR", runtime.string());
  auto folder = ScriptFolder();
  ASSERT_TRUE(std::holds_alternative<TScriptFolder>(folder));
  EXPECT_EQ(std::get<TScriptFolder>(folder).Path, runtime.string());
  EXPECT_FALSE(std::get<TScriptFolder>(folder).MadeForIt);

  // Two reasons to turn the runtime folder down: the variable has no value, or the folder has mode
  // 0755 and so is open to others. Both times a new folder with mode 0700 has to be made.
  for (const auto& runtimeDir : {std::optional<std::string>(), std::optional(runtime.string())}) {
    fs::permissions(runtime, fs::perms(0755));
    home.Set("XDG_RUNTIME_DIR", runtimeDir);
    folder = ScriptFolder();
    ASSERT_TRUE(std::holds_alternative<TScriptFolder>(folder));
    const fs::path made = std::get<TScriptFolder>(folder).Path;
    EXPECT_TRUE(std::get<TScriptFolder>(folder).MadeForIt);
    EXPECT_EQ(made.parent_path(), home.Root());
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all);
  }
}

}  // namespace
