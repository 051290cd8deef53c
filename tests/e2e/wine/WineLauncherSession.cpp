/*
 * Sets up a Wine prefix with the launcher installed in it, starts the program there and reports on
 * its process, log and X windows. The constructor prepares the prefix and copies the build in,
 * Configure writes the settings file, and Start hands over to StartProgram, which holds the
 * process that Running and WaitForExit ask about. Windows are found through the external xdotool
 * command, not through that process.
 */
#include "tests/e2e/wine/WineLauncherSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;
using wgqb::testsupport::XWindowId;

fs::path WineLauncherSession::WindowsBuild() {
  return WGQB_WINDOWS_BUILD_DIR;
}

fs::path WineLauncherSession::BuiltProgram() {
  const fs::path program = WindowsBuild() / "bin" / "wgqb.exe";
  if (!fs::exists(program)) {
    throw std::runtime_error(program.string() +
                             " is missing: build it first (scripts/build-windows.sh)");
  }
  return program;
}

// The comma expression creates the folder before prefix_ is constructed, which relies on folder_
// being declared ahead of prefix_.
WineLauncherSession::WineLauncherSession(const fs::path& folder, const std::string& programFolder)
    : folder_((fs::create_directories(folder), folder)), prefix_(WindowsBuild(), folder) {
  if (programFolder.empty()) {
    return;
  }
  const fs::path built = BuiltProgram();
  const fs::path target = prefix_.HostPath(programFolder);
  fs::create_directories(target);
  fs::copy_file(built, target / "wgqb.exe", fs::copy_options::overwrite_existing);
  fs::copy(built.parent_path() / "Skin", target / "Skin",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  program_ = programFolder + "\\wgqb.exe";
}

// Members are destroyed in reverse order, so without this body process_ would go before prefix_'s
// destructor ended the server.
WineLauncherSession::~WineLauncherSession() {
  // Ends the program too; its process is reaped after.
  prefix_.EndServer();
  process_.reset();
}

fs::path WineLauncherSession::DataFolder() const {
  return prefix_.HostPath(kDataFolder);
}

void WineLauncherSession::Configure(const std::string& origin, const std::string& extraLines) {
  fs::create_directories(DataFolder());
  // The stream is a temporary, so the file is flushed and closed when the statement ends, before a
  // program can be started to read it. An earlier lander.ini is replaced, and extraLines still
  // fall under [Common].
  std::ofstream(DataFolder() / "lander.ini")
      << "[Common]\r\nSiteBase=" << origin << "\r\nDownloadBase=" << origin
      << "\r\nForumPageUrl=" << origin << "/forum/forumdisplay.php?fid=96\r\n"
      << extraLines;
}

void WineLauncherSession::Start(const std::vector<std::string>& arguments,
                                const std::vector<std::string>& environment) {
  if (program_.empty()) {
    throw std::logic_error("the session has no program folder");
  }
  StartProgram(program_, arguments, environment);
}

void WineLauncherSession::StartProgram(const std::string& windowsProgram,
                                       const std::vector<std::string>& arguments,
                                       const std::vector<std::string>& environment) {
  std::vector<std::string> argv = {windowsProgram};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // The test's own entries take the place of the prefix's of the same name (WINEDEBUG=...).
  std::vector<std::string> entries = environment;
  for (const std::string& entry : prefix_.Environment()) {
    // The name keeps its "=", so an own entry "WINEDEBUG=+reg" replaces the prefix's
    // "WINEDEBUG=-all", but one whose name merely begins with WINEDEBUG would not.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    if (std::none_of(environment.begin(), environment.end(),
                     [&](const std::string& own) { return own.starts_with(name); })) {
      entries.push_back(entry);
    }
  }
  process_ = std::make_unique<LauncherProcess>(WGQB_WINE, argv, folder_ / "wgqb.log", entries);
}

bool WineLauncherSession::Running() {
  return process_ && process_->Running();
}

std::optional<int> WineLauncherSession::WaitForExit(std::chrono::milliseconds timeout) {
  // Before a start there is no process, which gives the same nullopt as a timeout.
  return process_ ? process_->WaitForExit(timeout) : std::nullopt;
}

std::string WineLauncherSession::Output() const {
  std::ifstream in(folder_ / "wgqb.log");
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<XWindowId> WineLauncherSession::Windows() const {
  return WindowsOf("wgqb.exe");
}

std::vector<XWindowId> WineLauncherSession::WindowsOf(const std::string& program) {
  // xdotool takes a regular expression, so "wgqb.exe" becomes "^wgqb\.exe$" and matches the whole
  // class name only. Only dots are escaped and the pattern stands in single quotes for the shell,
  // so program has to be a plain file name.
  std::string pattern = "^";
  for (char c : program) {
    pattern += c == '.' ? std::string("\\.") : std::string(1, c);
  }
  pattern += "$";
  std::vector<XWindowId> windows;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(
      popen(("xdotool search --classname '" + pattern + "' 2>/dev/null").c_str(), "r"), pclose);
  char line[64];
  // xdotool prints one decimal window id per line. No match, or a pipe that did not open, leaves
  // the list empty.
  while (pipe && std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    windows.push_back(std::strtoul(line, nullptr, 10));
  }
  return windows;
}
