// The self-delete script as an sh script, kept in a folder of this user's alone.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/SelfDeleteScript.h"
#include "platform/posix/ShellQuote.h"

namespace {

constexpr int kRemovalTries = 60;

std::string QuotedList(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& path : paths) {
    list += " " + ShellQuote(path);
  }
  return list;
}

std::string RemovalLines(const TRemovalPlan& plan) {
  std::string lines;
  if (!plan.Files.empty()) {
    lines += "  rm -f --" + QuotedList(plan.Files) + "\n";
  }
  if (!plan.EmptyFolders.empty()) {
    lines += "  rmdir --" + QuotedList(plan.EmptyFolders) + " 2>/dev/null\n";
  }
  return lines;
}

bool IsOwnFolder(const char* path) {
  struct stat info {};
  return path != nullptr && path[0] == '/' && ::lstat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

}  // namespace

std::string SelfDeleteScriptText(std::uint32_t uninstaller, const std::string& program,
                                 const TRemovalPlan& plan, const std::string& privateFolder) {
  const std::string pid = std::to_string(uninstaller);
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
    text += "rmdir -- " + ShellQuote(privateFolder) + " 2>/dev/null\n";
  }
  return text;
}

std::string ScriptFileName(const std::string& stem) {
  return stem + ".sh";
}

std::variant<TScriptFolder, std::string> ScriptFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (IsOwnFolder(runtime)) {
    return TScriptFolder{runtime, false};
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string folder =
      std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/wgqb-uninstall-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) {
    return folder + ": " + std::strerror(errno);
  }
  return TScriptFolder{folder, true};
}
