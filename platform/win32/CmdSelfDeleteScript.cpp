// The self-delete script as a batch file of the command interpreter, in the
// user's temporary folder.
#include "platform/win32/WinApi.h"

#include <optional>

#include "platform/SelfDeleteScript.h"
#include "platform/win32/WideText.h"

namespace {

constexpr int kRemovalTries = 60;

// The path in the console's code page, in which the command interpreter reads
// a batch file; a character that the code page lacks must not become another
// one (or a "?" wildcard), so such a path goes by its short name, which is
// ASCII, or not at all.
std::optional<std::string> ConsoleText(const std::string& path) {
  const auto encode = [](const std::wstring& wide) -> std::optional<std::string> {
    const UINT codePage = GetOEMCP();
    BOOL lossy = FALSE;
    const int size =
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                            static_cast<int>(wide.size()), nullptr, 0, nullptr, &lossy);
    if (size <= 0 || lossy) {
      return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                        text.data(), size, nullptr, nullptr);
    return text;
  };
  const std::wstring wide = WideFromUtf8(path);
  if (std::optional<std::string> text = encode(wide)) {
    return text;
  }
  std::wstring shortPath(MAX_PATH, L'\0');
  const DWORD length =
      GetShortPathNameW(wide.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
  if (length == 0 || length >= shortPath.size()) {
    return std::nullopt;
  }
  shortPath.resize(length);
  return encode(shortPath);
}

// A path as one quoted word of a batch line. Inside quotes only "%" stays
// special in a batch file ("!" too, but the script runs without delayed
// expansion), and a Windows path holds no quote.
std::string CmdQuote(const std::string& text) {
  std::string quoted = "\"";
  for (const char character : text) {
    quoted += character;
    if (character == '%') {
      quoted += '%';
    }
  }
  return quoted + "\"";
}

// A file goes by name only while it is no folder: del on a folder would
// empty it. A path that the script cannot spell stays.
std::string RemovalLines(const TRemovalPlan& plan) {
  std::string lines;
  for (const std::string& file : plan.Files) {
    if (const std::optional<std::string> text = ConsoleText(file)) {
      lines += "if not exist " + CmdQuote(*text + "\\*") + " del /f /q " + CmdQuote(*text) +
               " 2>nul\r\n";
    }
  }
  for (const std::string& folder : plan.EmptyFolders) {
    if (const std::optional<std::string> text = ConsoleText(folder)) {
      lines += "rmdir " + CmdQuote(*text) + " 2>nul\r\n";
    }
  }
  return lines;
}

std::string UntilProgramIsGone(const std::string& program) {
  const std::optional<std::string> text = ConsoleText(program);
  return text ? "if not exist " + CmdQuote(*text) + " goto done\r\n" : std::string();
}

}  // namespace

// The uninstaller's running file cannot be deleted, so the first removal that
// takes the program comes after the uninstaller has ended; until then the
// script tries again once a second.
std::string SelfDeleteScriptText(std::uint32_t /*uninstaller*/, const std::string& program,
                                 const TRemovalPlan& plan, const std::string& privateFolder) {
  std::string text = "@echo off\r\nset tries=0\r\n:try\r\n" + RemovalLines(plan) +
                     UntilProgramIsGone(program) +
                     "set /a tries+=1\r\n"
                     "if %tries% geq " +
                     std::to_string(kRemovalTries) +
                     " goto done\r\n"
                     "ping -n 2 127.0.0.1 >nul\r\n"
                     "goto try\r\n"
                     ":done\r\n"
                     "del /f /q \"%~f0\"";
  const std::optional<std::string> folder =
      privateFolder.empty() ? std::nullopt : ConsoleText(privateFolder);
  if (folder) {
    text += " & rmdir " + CmdQuote(*folder);
  }
  return text + "\r\n";
}

std::string ScriptFileName(const std::string& stem) {
  return stem + ".bat";
}

std::variant<TScriptFolder, std::string> ScriptFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) {
    return std::string("no temporary folder");
  }
  std::wstring path(folder, length);
  while (path.size() > 3 && path.back() == L'\\') {
    path.pop_back();
  }
  return TScriptFolder{Utf8FromWide(path), false};
}
