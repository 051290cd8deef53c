/*
 * Checks how a program and its arguments become the Exec line of a desktop entry: quotes,
 * backslash escapes and doubled "%".
 */
#include "platform/posix/DesktopExec.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopExecLine, QuotesTheProgramAndEscapesWhatTheRulesReserve) {
  struct Case {
    std::string program;
    std::vector<std::string> arguments;
    std::string line;
  };
  // The program is quoted even when it is plain, while "/autorun" and "plain" stay bare. An empty
  // argument becomes "" so that splitting the line doesn't lose it.
  const Case cases[] = {
      {"/opt/wgqb", {"/autorun"}, R"("/opt/wgqb" /autorun)"},
      {"/opt/two words/wgqb", {}, R"("/opt/two words/wgqb")"},
      {R"(/a"b)", {}, R"("/a\"b")"},
      {"/a`b$c\\d", {}, R"("/a\`b\$c\\d")"},
      {"/100%/%u", {}, R"("/100%%/%%u")"},
      {"/it's;&|", {}, R"("/it's;&|")"},
      {"/opt/wgqb", {"two words", "", "%f", "plain"}, R"("/opt/wgqb" "two words" "" "%%f" plain)"},
  };
  for (const auto& [program, arguments, line] : cases) {
    SCOPED_TRACE(program);
    EXPECT_EQ(DesktopExecLine(program, arguments), line);
  }
}

}  // namespace
