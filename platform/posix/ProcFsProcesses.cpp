// Processes from /proc, those whose real user is this process's; ending one
// is SIGKILL.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/Debug.h"
#include "platform/Processes.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDeletedSuffix = " (deleted)";

std::optional<std::uint32_t> DecimalOf(const std::string& text) {
  std::uint32_t id = 0;
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, id);
  if (error != std::errc() || last != end) {
    return std::nullopt;
  }
  return id;
}

// The kernel marks the target of a program whose file was deleted with a
// suffix; only a file without links is such a program, so a program really
// named so keeps its name.
std::string ProgramPathFromLink(const fs::path& process) {
  std::error_code error;
  std::string target = fs::read_symlink(process / "exe", error).string();
  if (error) {
    return {};
  }
  if (target.ends_with(kDeletedSuffix) && fs::hard_link_count(process / "exe", error) == 0) {
    target.resize(target.size() - kDeletedSuffix.size());
  }
  return target;
}

// The link of a process that changed its rights cannot be read; its first
// argument still names the program, while its 15-byte "comm" may be cut short.
std::string ProgramPathFromCommandLine(const fs::path& process) {
  std::ifstream file(process / "cmdline", std::ios::binary);
  std::string first;
  std::getline(file, first, '\0');
  return first;
}

std::string ExeNameOf(const fs::path& process) {
  std::string program = ProgramPathFromLink(process);
  if (program.empty()) {
    program = ProgramPathFromCommandLine(process);
  }
  return program.substr(program.find_last_of('/') + 1);
}

// The real user of the process, from the first field of its "Uid:" line.
std::optional<uid_t> RealUserOf(const fs::path& process) {
  std::ifstream file(process / "status");
  std::string line;
  while (std::getline(file, line)) {
    if (line.starts_with("Uid:")) {
      const std::size_t start = line.find_first_not_of(" \t", 4);
      const std::size_t end = line.find_first_of(" \t", start);
      if (start == std::string::npos) {
        return std::nullopt;
      }
      const auto id = DecimalOf(line.substr(start, end - start));
      return id ? std::optional<uid_t>(*id) : std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<TRunningProcess> RunningProcesses() {
  std::vector<TRunningProcess> processes;
  std::error_code error;
  for (fs::directory_iterator entry("/proc", error), end; !error && entry != end;
       entry.increment(error)) {
    const auto id = DecimalOf(entry->path().filename().string());
    if (id && RealUserOf(entry->path()) == getuid()) {
      processes.push_back({*id, ExeNameOf(entry->path())});
    }
  }
  std::ranges::sort(processes, {}, &TRunningProcess::Id);
  return processes;
}

std::uint32_t CurrentProcessId() {
  return static_cast<std::uint32_t>(getpid());
}

// Ids that are no positive pid_t would make kill() signal a whole process
// group, or every process this user may signal.
void EndProcess(std::uint32_t id) {
  if (id == 0 || id > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max())) {
    return;
  }
  if (kill(static_cast<pid_t>(id), SIGKILL) != 0) {
    dbgln_if(DebugArea::Uninstall, "cannot end process ", id, ": ", std::strerror(errno));
  }
}
