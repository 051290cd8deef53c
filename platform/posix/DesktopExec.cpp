/*
 * Builds an Exec line by quoting the program and those arguments that need it, joined by single
 * spaces.
 */
#include "platform/posix/DesktopExec.h"

#include <string_view>

namespace {

// The percent sign is listed so that an argument holding one passes through QuoteExecArgument,
// which doubles it: 50% becomes "50%%".
constexpr std::string_view kReservedOutsideQuotes = " \t\n\"'\\><~|&;$*?#()`%";
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

std::string QuoteExecArgument(const std::string& argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (kEscapedInQuotes.find(c) != std::string_view::npos) {
      quoted += '\\';
    }
    quoted += c;
    // A lone "%" would start a field code, even inside quotes.
    if (c == '%') {
      quoted += '%';
    }
  }
  quoted += '"';
  return quoted;
}

bool NeedsQuotes(const std::string& argument) {
  // An empty argument needs its quotes, or it would vanish between two spaces.
  return argument.empty() || argument.find_first_of(kReservedOutsideQuotes) != std::string::npos;
}

}  // namespace

std::string DesktopExecLine(const std::string& program, const std::vector<std::string>& arguments) {
  std::string line = QuoteExecArgument(program);
  for (const auto& argument : arguments) {
    line += ' ';
    line += NeedsQuotes(argument) ? QuoteExecArgument(argument) : argument;
  }
  return line;
}
