/*
 * Checks which program a desktop entry is said to start. The tests write an entry to a file, pass
 * its path to ResolveShortcutTarget and compare the result, where an empty string stands for no
 * target. They cover the reading of Exec and Type, the way back from entries quoted by
 * DesktopExecLine, files that cannot be read, and the limit on the length of the entry's own path.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/TextEncoding.h"
#include "platform/posix/DesktopExec.h"
#include "tests/unit/core/TestHome.h"
#include "uninstall/uUnInstall.h"

namespace {

namespace fs = std::filesystem;

class ShortcutTargetTest : public testing::Test {
 protected:
  fs::path Link(const std::string& name, const std::string& text) {
    const auto link = FHome.Home() / "Desktop" / name;
    WriteFile(link, text);
    return link;
  }

  TestHome FHome;
};

// The value is inserted raw, so a caller has to write any quoting and key-file escapes itself.
std::string Application(const std::string& exec) {
  return "[Desktop Entry]\nType=Application\nName=Game\nExec=" + exec + "\n";
}

TEST_F(ShortcutTargetTest, TheTargetIsTheProgramOfExecAsAnAbsolutePath) {
  const auto bin = FHome.Root() / "bin";
  WriteFile(bin / "wgqb-tool", "#!/bin/sh\n");
  fs::permissions(bin / "wgqb-tool", fs::perms::owner_all);
  WriteFile(bin / "not-executable", "");
  // With this folder as the whole PATH, the bare names below are looked up in nothing of the
  // machine's own.
  FHome.Set("PATH", bin.string());
  // A program that a relative path finds from the current folder.
  WriteFile(FHome.Root() / "games/wgqb", "#!/bin/sh\n");
  fs::permissions(FHome.Root() / "games/wgqb", fs::perms::owner_all);
  // The current folder belongs to the whole process, so it is put back after the cases for the
  // tests that follow.
  const auto previousFolder = fs::current_path();
  fs::current_path(FHome.Root());
  struct Case {
    std::string entry;
    std::string target;
  };
  // An absolute program is returned without having to exist, whereas a bare name must be an
  // executable file on the PATH. Field codes such as %U are left out and %% becomes one percent
  // sign. The key-file escape \s turns into a space before the line is split, so
  // /opt/key\sfile/wgqb gives /opt/key. An entry whose Type is not Application has no target,
  // whatever its Exec says.
  const Case cases[] = {
      {Application("/opt/games/wgqb %U"), "/opt/games/wgqb"},
      {Application("\"/opt/my games/wgqb\" --start"), "/opt/my games/wgqb"},
      {Application("'/opt/my games/wgqb' %f"), "/opt/my games/wgqb"},
      {Application("/opt/100%%/wgqb"), "/opt/100%/wgqb"},
      {Application(R"(/opt/key\sfile/wgqb)"), "/opt/key"},
      {Application("wgqb-tool --flag"), (bin / "wgqb-tool").string()},
      {Application("not-executable"), ""},
      {Application("absent-tool"), ""},
      {Application("games/wgqb"), ""},
      {Application("\"/opt/unclosed"), ""},
      {Application(""), ""},
      {"[Desktop Entry]\nType=Application\nName=Game\n", ""},
      {"[Desktop Entry]\nName=Game\nExec=/opt/games/wgqb\n", ""},
      {"[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.com/\nExec=/opt/wgqb\n", ""},
      {"[Desktop Entry]\nType=Directory\nName=Group\nExec=/opt/wgqb\n", ""},
      {"[Other Group]\nType=Application\nExec=/opt/games/wgqb\n", ""},
      {"this is no desktop entry\n", ""},
      {std::string("\x00\x01\x02", 3), ""},
  };
  for (const auto& [entry, target] : cases) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(ResolveShortcutTarget(Link("game.desktop", entry).string()), target);
  }
  fs::current_path(previousFolder);
}

struct KeyFileDeleter {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
struct GFreeDeleter {
  void operator()(char* text) const { g_free(text); }
};

// The entry as the launcher writes its own: the key-file layer escapes the
// value that the quoting rules made.
std::string EntryWrittenFor(const std::string& program) {
  std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
  g_key_file_set_string(file.get(), "Desktop Entry", "Type", "Application");
  // The extra argument shows that the target ends where the program's path does.
  g_key_file_set_string(file.get(), "Desktop Entry", "Exec",
                        DesktopExecLine(program, {"/autorun"}).c_str());
  // The temporary owner lives until the returned string has been built from its text, and frees it
  // after that.
  return std::unique_ptr<char, GFreeDeleter>(g_key_file_to_data(file.get(), nullptr, nullptr))
      .get();
}

TEST_F(ShortcutTargetTest, AnyProgramPathQuotedForAnEntryReadsBack) {
  // These paths hold characters that a layer has to escape: quotes, backtick, dollar and backslash
  // for the quoting, the percent sign for field codes, and the tab for the key file.
  for (const std::string program : {"/opt/two words/wgqb", R"(/a"b'c)", "/a`b$c\\d", "/100%/%u",
                                    "/it's;&|<>(x)", "/星樂/霧港 奇兵錄", "/tab\there"}) {
    SCOPED_TRACE(program);
    EXPECT_EQ(ResolveShortcutTarget(Link("game.desktop", EntryWrittenFor(program)).string()),
              program);
  }
}

TEST_F(ShortcutTargetTest, ALinkThatCannotBeReadHasNoTarget) {
  EXPECT_EQ(ResolveShortcutTarget((FHome.Home() / "absent.desktop").string()), "");
  // A folder is given in place of a file.
  EXPECT_EQ(ResolveShortcutTarget(FHome.Home().string()), "");
  EXPECT_EQ(ResolveShortcutTarget(""), "");
}

// A path of exactly `units` UTF-16 units below base. Most of its characters
// take three bytes and one takes two units, so neither a count of bytes nor
// one of characters comes to the same length.
fs::path PathOfUnits(const fs::path& base, std::size_t units) {
  const std::string tail = "/𝄞.desktop";
  // One unit for the slash, two for the clef, which needs a surrogate pair, and eight for
  // ".desktop".
  const std::size_t tailUnits = 11;
  std::string path = base.string();
  // Counts the bytes of base as units, so base has to be ASCII, and units must be at least its
  // length plus 11 or the subtraction wraps around. With a base of 20 bytes and 259 units the
  // padding is 228.
  const std::size_t padding = units - path.size() - tailUnits;
  for (std::size_t i = 0; i < padding; ++i) {
    // A slash every 60 places keeps a folder name to 59 characters of three bytes, 177 bytes,
    // below the usual limit of 255 for one name. The last place gets no slash because the tail
    // begins with one.
    path += i % 60 == 0 && i + 1 < padding ? "/" : "樂";
  }
  path += tail;
  EXPECT_EQ(Utf8ToUtf16Le(path).size() / 2, units);
  return path;
}

TEST_F(ShortcutTargetTest, ALinkPathOf260Utf16UnitsOrMoreHasNoTarget) {
  struct Case {
    std::size_t units;
    std::string target;
  };
  // At 260 units the path has only 259 characters, so a count of characters would wrongly accept
  // it; at 259 units it is far longer in bytes, so a count of bytes would wrongly refuse it.
  const Case cases[] = {{259, "/opt/games/wgqb"}, {260, ""}, {261, ""}};
  for (const auto& [units, target] : cases) {
    SCOPED_TRACE(units);
    const auto link = PathOfUnits(FHome.Root(), units);
    WriteFile(link, Application("/opt/games/wgqb"));
    EXPECT_EQ(ResolveShortcutTarget(link.string()), target);
  }
}

}  // namespace
