/*
 * Tests finding a process by its program's file name and ending it, using real processes. Copies
 * of a sleeping program run under names chosen by the test, and the search must report their ids
 * or leave them running. Some cases need a caller that bears the searched name or belongs to
 * another user, so a separate probe program makes the calls there and its printed output is
 * compared.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "tests/unit/core/TestHome.h"
#include "tests/unit/uninstall/RunningCopy.h"
#include "uninstall/uUnInstall.h"

namespace {

// Names longer than the 15 bytes the kernel keeps as a process's "comm", and
// unique to this test process, since tests of this program run side by side.
std::string UniqueName(const std::string& stem) {
  return "Wgqb-" + std::to_string(getpid()) + "-" + stem;
}

class ProcessUtilitiesTest : public testing::Test {
 protected:
  std::filesystem::path Sleeper(const std::string& name) {
    // Each copy gets a numbered folder (copy1, copy2), so that two programs can have the same file
    // name.
    const auto folder = FHome.Root() / ("copy" + std::to_string(++FCopies));
    std::filesystem::create_directories(folder);
    return CopySleeper(folder, name);
  }

  TestHome FHome;
  int FCopies = 0;
};

TEST_F(ProcessUtilitiesTest, FindsByTheFileNameIgnoringTheCaseOfAsciiLettersOnly) {
  const std::string id = std::to_string(getpid());
  const std::string running = "Wgqb-" + id + "-Äpfel";
  RunningCopy copy(Sleeper(running));
  struct Case {
    std::string name;
    bool found;
  };
  // Differences in the case of ASCII letters are ignored, but "Ä" and "ä" stay different. A
  // leading path does not matter, while a partial name, a longer one or one with a trailing slash
  // must not match.
  const Case cases[] = {
      {running, true},
      {"wgqb-" + id + "-Äpfel", true},
      {"WGQB-" + id + "-ÄPFEL", true},
      {"/some/other/folder/wgqb-" + id + "-Äpfel", true},
      {"Wgqb-" + id + "-äpfel", false},
      {"Wgqb-" + id + "-Äpfe", false},
      {running + ".exe", false},
      {"x" + running, false},
      {running + "/", false},
      {"", false},
  };
  for (const auto& [name, found] : cases) {
    SCOPED_TRACE(name);
    // Starts with stale values, so a miss passes only if the search resets the id to 0 and the
    // name to empty.
    TProcessEntry entry{12345, "stale"};
    ASSERT_EQ(FindProcessByName(name, entry), found);
    EXPECT_EQ(entry.th32ProcessID, found ? static_cast<std::uint32_t>(copy.Id()) : 0u);
    EXPECT_EQ(entry.szExeFile, found ? running : "");
  }
}

TEST_F(ProcessUtilitiesTest, TheFirstInIdOrderIsFoundAndOnlyItIsEnded) {
  const std::string name = UniqueName("twin");
  RunningCopy one(Sleeper(name));
  RunningCopy other(Sleeper(name));
  // Ids can wrap around, so the copy started first need not have the lower one. The two are put in
  // order by id before anything is expected of them.
  RunningCopy& first = one.Id() < other.Id() ? one : other;
  RunningCopy& second = one.Id() < other.Id() ? other : one;

  TProcessEntry entry;
  ASSERT_TRUE(FindProcessByName(name, entry));
  EXPECT_EQ(entry.th32ProcessID, static_cast<std::uint32_t>(first.Id()));

  KillProcessByName(name);
  EXPECT_TRUE(first.KilledSoon());
  EXPECT_TRUE(second.Runs());
  ASSERT_TRUE(FindProcessByName(name, entry)) << "an ended process is no longer listed";
  EXPECT_EQ(entry.th32ProcessID, static_cast<std::uint32_t>(second.Id()));
}

TEST_F(ProcessUtilitiesTest, AProgramWhoseFileWasDeletedKeepsItsName) {
  const std::string name = UniqueName("deleted");
  const auto program = Sleeper(name);
  RunningCopy copy(program);
  // Linux lets a running program's file be deleted, but then adds " (deleted)" to the path that
  // /proc shows. The search has to report the bare name all the same.
  std::filesystem::remove(program);

  TProcessEntry entry;
  ASSERT_TRUE(FindProcessByName(name, entry));
  EXPECT_EQ(entry.th32ProcessID, static_cast<std::uint32_t>(copy.Id()));
  EXPECT_EQ(entry.szExeFile, name);
}

TEST_F(ProcessUtilitiesTest, ANameNobodyRunsIsNotFoundAndEndsNothing) {
  const std::string name = UniqueName("absent");
  // A bystander with a similar name: it shows that neither the unknown name nor the empty one ends
  // a process.
  RunningCopy copy(Sleeper(UniqueName("present")));
  TProcessEntry entry;
  EXPECT_FALSE(FindProcessByName(name, entry));
  KillProcessByName(name);
  KillProcessByName("");
  EXPECT_TRUE(copy.Runs());
}

struct GFreeDeleter {
  void operator()(void* memory) const { g_free(memory); }
};

// The probe runs the search from a process of its own, under the name the
// test gives it, and prints what it saw.
std::string RunProbe(const std::filesystem::path& probe, const std::string& mode,
                     const std::string& name, GSpawnChildSetupFunc setup = nullptr) {
  // g_spawn_sync takes a null-terminated array of non-const strings, so the arguments are copied
  // into locals that outlive the call.
  std::string path = probe.string();
  std::string modeText = mode;
  std::string nameText = name;
  char* arguments[] = {path.data(), modeText.data(), nameText.data(), nullptr};
  char* output = nullptr;
  int status = 0;
  if (!g_spawn_sync(nullptr, arguments, nullptr, G_SPAWN_DEFAULT, setup, nullptr, &output, nullptr,
                    &status, nullptr)) {
    return "(not started)";
  }
  // The output belongs to the caller. The returned string is built from it before owned frees it.
  const std::unique_ptr<char, GFreeDeleter> owned(output);
  // The check also fails for a non-zero exit, such as the probe's 2 for a wrong number of
  // arguments.
  return g_spawn_check_wait_status(status, nullptr) ? output : "(ended by a signal)";
}

std::filesystem::path CopyProbe(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::create_directories(folder);
  const auto probe = folder / name;
  std::filesystem::copy_file(PROBE_PROGRAM, probe);
  return probe;
}

TEST_F(ProcessUtilitiesTest, TheCallerNeverFindsOrEndsItselfButFindsAnotherCopy) {
  const std::string name = UniqueName("self");
  const auto probe = CopyProbe(FHome.Root() / "probe", name);

  EXPECT_EQ(RunProbe(probe, "find", name), "0\n");
  // Had the probe ended itself, it could not have printed "survived".
  EXPECT_EQ(RunProbe(probe, "kill", name), "survived\n");

  RunningCopy other(Sleeper(name));
  EXPECT_EQ(RunProbe(probe, "find", name), std::to_string(other.Id()) + "\n");
  EXPECT_EQ(RunProbe(probe, "kill", name), "survived\n");
  EXPECT_TRUE(other.KilledSoon());
}

constexpr uid_t kNobody = 65534;

// Only the user's own processes are running copies: another user's copy of
// a program of the same name is neither found nor ended, also by root, who
// could end it.
TEST_F(ProcessUtilitiesTest, AnotherUsersProcessIsNeitherFoundNorEnded) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to run processes as two users";
  }
  const std::string name = UniqueName("other user");
  // The other user must be able to pass through this folder to reach the programs below it. The
  // bit is added, and the other permissions stay.
  std::filesystem::permissions(FHome.Root(), std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
  const auto program = Sleeper(name);
  std::filesystem::permissions(program.parent_path(), std::filesystem::perms::all);
  std::filesystem::permissions(program, std::filesystem::perms::all);
  RunningCopy theirs(program, kNobody);
  RunningCopy mine(Sleeper(name));
  // The probe has a name of its own here, so it cannot be mistaken for one of the two copies.
  const auto probe = CopyProbe(FHome.Root() / "probe", UniqueName("probe"));
  std::filesystem::permissions(probe.parent_path(), std::filesystem::perms::all);
  std::filesystem::permissions(probe, std::filesystem::perms::all);

  TProcessEntry entry;
  ASSERT_TRUE(FindProcessByName(name, entry));
  EXPECT_EQ(entry.th32ProcessID, static_cast<std::uint32_t>(mine.Id()));
  // Runs in the child before the probe starts. The group is changed first, because a process that
  // has given up root may no longer change it. _exit leaves without running the exit handlers
  // inherited from the test.
  const auto asNobody = [](gpointer) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) {
      _exit(1);
    }
  };
  EXPECT_EQ(RunProbe(probe, "find", name, asNobody), std::to_string(theirs.Id()) + "\n");

  KillProcessByName(name);
  EXPECT_TRUE(mine.KilledSoon());
  EXPECT_FALSE(FindProcessByName(name, entry));
  // With the user's own copy gone, the name matches just the other user's process, which this
  // second call must leave running.
  KillProcessByName(name);
  EXPECT_TRUE(theirs.Runs());
}

}  // namespace
