#include "uninstall/SelfDeleteScript.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// With a second's sleep between tries, the script gives up after about a minute.
constexpr int kRemovalTries = 60;

std::string QuotedList(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& path : paths) {
    list += " " + ShellQuote(path);
  }
  return list;
}

// An empty list adds no line. Folders to be removed when empty come last, after the files that may
// be in them.
std::string RemovalLines(const TRemovalPlan& plan) {
  std::string lines;
  if (!plan.Files.empty()) {
    lines += "  rm -f --" + QuotedList(plan.Files) + "\n";
  }
  if (!plan.Trees.empty()) {
    lines += "  rm -rf --" + QuotedList(plan.Trees) + "\n";
  }
  if (!plan.EmptyFolders.empty()) {
    lines += "  rmdir --" + QuotedList(plan.EmptyFolders) + " 2>/dev/null\n";
  }
  return lines;
}

bool IsOwnFolder(const char* path) {
  struct stat info {};
  // lstat does not follow a link, so a link to a folder fails the test. Mode 0700 passes; 0750
  // does not.
  return path != nullptr && path[0] == '/' && ::lstat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  ~TFileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Get() const { return fd_; }
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    // A quote cannot be escaped inside single quotes, so it closes them, adds an escaped quote and
    // opens them again: a'b becomes 'a'\''b'.
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

std::string SelfDeleteScriptText(int uninstallerPid, const std::string& program,
                                 const TRemovalPlan& plan, const std::string& privateFolder) {
  const std::string pid = std::to_string(uninstallerPid);
  std::string text =
      "#!/bin/sh\n"
      "# Removes the uninstalled launcher once the uninstaller has ended.\n"
      "while kill -0 " +
      pid +
      " 2>/dev/null; do sleep 1; done\n"
      "tries=0\n"
      "while :; do\n" +
      RemovalLines(plan) + "  [ -e " + ShellQuote(program) +
      " ] || break\n"
      "  tries=$((tries + 1))\n"
      "  [ \"$tries\" -lt " +
      std::to_string(kRemovalTries) +
      " ] || break\n"
      "  sleep 1\n"
      "done\n"
      "rm -f -- \"$0\"\n";
  if (!privateFolder.empty()) {
    // rmdir needs an empty folder, so this line follows the script's removal of itself.
    text += "rmdir -- " + ShellQuote(privateFolder) + " 2>/dev/null\n";
  }
  return text;
}

std::variant<TScriptFolder, std::string> ScriptFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (IsOwnFolder(runtime)) {
    return TScriptFolder{runtime, false};
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string folder =
      std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/wgqb-uninstall-XXXXXX";
  // mkdtemp replaces the X's in place, so folder then holds the real name.
  if (::mkdtemp(folder.data()) == nullptr) {
    return folder + ": " + std::strerror(errno);
  }
  return TScriptFolder{folder, true};
}

std::optional<std::string> WriteScriptFile(const std::string& path, const std::string& text) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    return std::strerror(errno);
  }
  TFileDescriptor fd(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.Get() < 0 || !WriteAll(fd.Get(), text) || !fd.Close()) {
    return std::strerror(errno);
  }
  return std::nullopt;
}
