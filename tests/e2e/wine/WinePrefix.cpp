/*
 * Builds a separate Wine prefix for a test from a shared template and runs Wine commands in it.
 * The constructor makes the template if needed, copies it and boots it; from then on Run starts
 * programs with the variables from Environment, which tie them to this prefix and its home.
 * RegistryValue goes through Run as well: it has reg export a key to a file, converts that from
 * UTF-16 and searches the lines. EndServer uses the same variables, so it reaches this prefix's
 * server.
 */
#include "tests/e2e/wine/WinePrefix.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/e2e/app/LauncherProcess.h"
#include "tests/support/DisplayStackChild.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The lead byte tells the length and each following byte carries six bits: U+661F takes the
// three-byte branch and becomes E6 98 9F.
void AppendUtf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// reg writes its exports in UTF-16LE with a byte order mark.
std::string Utf8FromUtf16Le(const std::string& bytes) {
  std::string text;
  std::size_t at = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE' ? 2 : 0;
  char32_t high = 0;
  // Units are read in pairs of bytes, so an odd last byte is dropped.
  for (; at + 1 < bytes.size(); at += 2) {
    const auto unit = static_cast<char32_t>(static_cast<unsigned char>(bytes[at]) |
                                            static_cast<unsigned char>(bytes[at + 1]) << 8);
    if (unit >= 0xD800 && unit < 0xDC00) {
      high = unit;
    } else if (unit >= 0xDC00 && unit < 0xE000 && high != 0) {
      // Joins a surrogate pair: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      AppendUtf8(text, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
      high = 0;
    } else {
      AppendUtf8(text, unit);
    }
  }
  return text;
}

// A quoted text of a .reg line from its opening quote on; `at` ends after the closing quote.
std::optional<std::string> QuotedText(const std::string& line, std::size_t& at) {
  if (at >= line.size() || line[at] != '"') {
    return std::nullopt;
  }
  std::string text;
  for (++at; at < line.size(); ++at) {
    // A backslash makes the next character literal, so C:\\x is read as C:\x and an escaped quote
    // does not end the text. A text that is never closed gives nullopt.
    if (line[at] == '\\' && at + 1 < line.size()) {
      text += line[++at];
    } else if (line[at] == '"') {
      ++at;
      return text;
    } else {
      text += line[at];
    }
  }
  return std::nullopt;
}

}  // namespace

WinePrefix::WinePrefix(const fs::path& windowsBuild, const fs::path& folder)
    : folder_(folder),
      state_(windowsBuild / "wine"),
      prefix_(folder / "prefix"),
      home_(folder / "home") {
  fs::create_directories(home_ / "Desktop");
  // The script makes the template (and the locale) once per Wine version, under its lock.
  if (!wgqb::testsupport::RunProgram({"sh", WGQB_RUN_UNDER_WINE, state_.string(), "--template"})) {
    throw std::runtime_error("no Wine template prefix in " + state_.string());
  }
  // With a prefix folder already there, cp would put the copy inside it as prefix/template instead
  // of making it the prefix.
  fs::remove_all(prefix_);
  if (!wgqb::testsupport::RunProgram(
          {"cp", "-a", (state_ / "template").string(), prefix_.string()})) {
    throw std::runtime_error("cannot copy the Wine template prefix");
  }
  // The server and Wine's own services first, with their output in a file of their own.
  const RunResult boot = Run({"wineboot"}, std::chrono::seconds(60));
  // Only a timeout counts as failure here; wineboot's exit code itself is not examined.
  if (!boot.exitCode) {
    throw std::runtime_error("wineboot did not end in the test's prefix");
  }
}

WinePrefix::~WinePrefix() {
  EndServer();
}

fs::path WinePrefix::HostPath(const std::string& windowsPath) const {
  // The drive letter may be in either case, but the rest keeps its spelling, which matters on a
  // case-sensitive file system. "C:\" alone gives drive_c itself.
  if (windowsPath.size() < 3 || (windowsPath[0] != 'C' && windowsPath[0] != 'c') ||
      windowsPath.compare(1, 2, ":\\") != 0) {
    throw std::invalid_argument("not a path of drive C: " + windowsPath);
  }
  std::string relative = windowsPath.substr(3);
  for (char& c : relative) {
    c = c == '\\' ? '/' : c;
  }
  return prefix_ / "drive_c" / relative;
}

std::vector<std::string> WinePrefix::Environment() const {
  // LOCPATH points the C library at the locale kept beside the template, so the host need not have
  // zh_TW installed.
  return {"WINEPREFIX=" + prefix_.string(),
          "HOME=" + home_.string(),
          "WINEDEBUG=-all",
          "WINEDLLOVERRIDES=winemenubuilder.exe=d",
          "LC_ALL=zh_TW.UTF-8",
          "LOCPATH=" + (state_ / "locale").string()};
}

WinePrefix::RunResult WinePrefix::Run(const std::vector<std::string>& arguments,
                                      std::chrono::milliseconds timeout) const {
  // The counter is shared by the prefixes of this test process, so each run gets a log name of its
  // own.
  static int runs = 0;
  const fs::path output = folder_ / ("wine-run-" + std::to_string(++runs) + ".log");
  LauncherProcess process(WGQB_WINE, arguments, output, Environment());
  RunResult result{process.WaitForExit(timeout), {}};
  // Read after the wait, so a run that timed out still returns what it had written by then.
  result.output = ReadFile(output);
  return result;
}

std::optional<std::string> WinePrefix::RegistryValue(const std::string& key,
                                                     const std::string& name) const {
  const fs::path exported = folder_ / "registry-export.reg";
  // Removes the export of an earlier call, so that its values cannot be taken for this key's.
  fs::remove(exported);
  // Wine maps drive Z: to the root of the host's file system by default, so reg can write to the
  // test's folder.
  const std::string windowsPath = "Z:" + exported.string();
  // A timeout leaves exitCode empty, which also differs from 0 and ends here.
  if (Run({"reg", "export", key, windowsPath, "/y"}).exitCode != 0) {
    return std::nullopt;
  }
  const std::string text = Utf8FromUtf16Le(ReadFile(exported));
  std::size_t lineStart = 0;
  while (lineStart < text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    lineEnd = lineEnd == std::string::npos ? text.size() : lineEnd;
    const std::string line = text.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    std::size_t at = 0;
    const auto valueName = QuotedText(line, at);
    if (!valueName || *valueName != name || line.compare(at, 1, "=") != 0) {
      continue;
    }
    ++at;
    // Only quoted data is returned: a line such as "Count"=dword:00000001 has no opening quote
    // after the "=" and gives nullopt, just like a missing value.
    return QuotedText(line, at);
  }
  return std::nullopt;
}

void WinePrefix::EndServer() const {
  LauncherProcess kill(WGQB_WINESERVER, {"-k"}, folder_ / "wineserver-kill.log", Environment());
  // The outcome is ignored, so a repeated call with no server left is no error; the destructor
  // relies on this after an explicit EndServer.
  kill.WaitForExit(std::chrono::seconds(30));
}
