// Start-with-the-session entries for any name, program and arguments: the
// Exec line, read back from the written entry and expanded and split by the
// desktop-entry rules, gives exactly the program and arguments again, with
// no field code left; the entry is active until it is deleted.
#include <glib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/AutoStart.h"
#include "platform/glib/GLibHandles.h"
#include "platform/posix/DesktopExec.h"
#include "tests/fuzz/FuzzFields.h"
#include "tests/fuzz/Require.h"
#include "tests/unit/core/TestHome.h"

namespace {

// Arguments are separated by NUL, which no argument can hold.
std::vector<std::string> Arguments(std::string_view text) {
  std::vector<std::string> arguments;
  while (!text.empty()) {
    const std::size_t nul = text.find('\0');
    arguments.emplace_back(text.substr(0, nul));
    text = nul == std::string_view::npos ? std::string_view() : text.substr(nul + 1);
  }
  return arguments;
}

// "%%" stands for "%"; any other field code would be expanded by the session.
std::optional<std::string> WithoutFieldCodes(std::string_view exec) {
  std::string expanded;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    if (exec[i] == '%') {
      if (i + 1 == exec.size() || exec[i + 1] != '%') {
        return std::nullopt;
      }
      ++i;
    }
    expanded += exec[i];
  }
  return expanded;
}

std::vector<std::string> ShellWords(const std::string& line) {
  char** words = nullptr;
  Require(g_shell_parse_argv(line.c_str(), nullptr, &words, nullptr));
  const GTextList owned(words);
  return {words, words + g_strv_length(words)};
}

std::string EntryValue(const std::filesystem::path& entry, const char* key) {
  GKeyFilePtr file(g_key_file_new());
  Require(g_key_file_load_from_file(file.get(), entry.c_str(), G_KEY_FILE_NONE, nullptr));
  const GText value(g_key_file_get_string(file.get(), G_KEY_FILE_DESKTOP_GROUP, key, nullptr));
  Require(value != nullptr);
  return value.get();
}

bool IsUtf8(std::string_view text) {
  return g_utf8_validate_len(text.data(), text.size(), nullptr);
}

// Names that fit a file name and hold no separator get an entry.
bool GetsAnEntry(std::string_view name) {
  return !name.empty() && name.size() <= 200 &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

const TestHome home;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = SplitFields(data, size, 3);
  const std::string name(fields[0]);
  const TAutoStartCommand command{std::string(fields[1]), Arguments(fields[2])};
  const bool representable = IsUtf8(name) && IsUtf8(fields[1]) && IsUtf8(fields[2]) &&
                             command.Program.find('\0') == std::string::npos;
  if (!GetsAnEntry(name) || !representable) {
    DesktopExecLine(command.Program, command.Arguments);
    return 0;
  }

  WriteAutoStartEntry(name, command);
  Require(AutoStartEntryActive(name));
  const auto entry = home.ConfigHome() / "autostart" / (name + ".desktop");
  const auto exec = WithoutFieldCodes(EntryValue(entry, G_KEY_FILE_DESKTOP_KEY_EXEC));
  Require(exec.has_value());
  std::vector<std::string> expected{command.Program};
  expected.insert(expected.end(), command.Arguments.begin(), command.Arguments.end());
  Require(ShellWords(*exec) == expected);

  DeleteAutoStartEntry(name);
  Require(!AutoStartEntryActive(name));
  return 0;
}
