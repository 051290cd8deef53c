// Shortcuts as desktop entries: the program is the first word of Exec.
#include <glib.h>

#include <filesystem>
#include <system_error>

#include "platform/Shortcuts.h"
#include "platform/glib/GLibHandles.h"

namespace {

constexpr const char* kDesktopEntryExtension = ".desktop";

GKeyFilePtr LoadDesktopEntry(const std::string& link) {
  GKeyFilePtr file(g_key_file_new());
  if (!g_key_file_load_from_file(file.get(), link.c_str(), G_KEY_FILE_NONE, nullptr)) {
    return nullptr;
  }
  return file;
}

// Entries of other types (links to web pages, menu folders) start no program.
bool StartsAnApplication(GKeyFile* file) {
  const GText type(
      g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_TYPE, nullptr));
  return type && g_str_equal(type.get(), G_KEY_FILE_DESKTOP_TYPE_APPLICATION);
}

// The first word of Exec after the quoting rules, which are the shell's. A
// literal percent sign is written "%%" there, as no field code may stand in
// the program's word.
std::string ExecProgram(GKeyFile* file) {
  const GText exec(
      g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr));
  char** words = nullptr;
  if (!exec || !g_shell_parse_argv(exec.get(), nullptr, &words, nullptr)) {
    return {};
  }
  const GTextList owned(words);
  const GTextList parts(g_strsplit(words[0], "%%", -1));
  const GText program(g_strjoinv("%", parts.get()));
  return program.get();
}

// A bare name is found in PATH as the session finds it. A relative path
// names no program, since the session starts entries from no known folder.
std::string AbsoluteProgram(const std::string& program) {
  if (g_path_is_absolute(program.c_str())) {
    return program;
  }
  if (program.find('/') != std::string::npos) {
    return {};
  }
  const GText found(g_find_program_in_path(program.c_str()));
  return found ? found.get() : std::string();
}

}  // namespace

std::string ShortcutProgram(const std::string& link) {
  const GKeyFilePtr file = LoadDesktopEntry(link);
  if (!file || !StartsAnApplication(file.get())) {
    return {};
  }
  const std::string program = ExecProgram(file.get());
  return program.empty() ? program : AbsoluteProgram(program);
}

std::vector<std::string> ShortcutFilesIn(const std::string& folder) {
  std::vector<std::string> links;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().extension() == kDesktopEntryExtension && !it->is_directory(error)) {
      links.push_back(it->path().string());
    }
  }
  return links;
}
