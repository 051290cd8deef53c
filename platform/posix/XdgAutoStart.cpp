// Session start entries as XDG autostart desktop entries in the user's
// configuration folder.
#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AutoStart.h"
#include "platform/Debug.h"
#include "platform/glib/GLibHandles.h"
#include "platform/posix/DesktopExec.h"

namespace {

constexpr int kPrivateFolderMode = 0700;

// Unset, empty and relative values are ignored, as the XDG rules ask.
std::filesystem::path AbsolutePathFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') {
    return {};
  }
  return value;
}

// Read from the environment on every call, so a changed environment counts.
std::filesystem::path UserConfigFolder() {
  auto folder = AbsolutePathFromEnvironment("XDG_CONFIG_HOME");
  if (!folder.empty()) {
    return folder;
  }
  auto home = AbsolutePathFromEnvironment("HOME");
  return (home.empty() ? std::filesystem::path(g_get_home_dir()) : home) / ".config";
}

// The entry's file name is the name with ".desktop" appended, so only a
// separator (or a NUL) could make it name a file elsewhere.
bool IsSinglePathComponent(const std::string& name) {
  return !name.empty() && name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

std::optional<std::filesystem::path> EntryPath(const std::string& name) {
  if (!IsSinglePathComponent(name)) {
    return std::nullopt;
  }
  return UserConfigFolder() / "autostart" / (name + ".desktop");
}

constexpr char kGnomeEnabledKey[] = "X-GNOME-Autostart-enabled";

bool HasFalseKey(GKeyFile* file, const char* key) {
  GError* error = nullptr;
  const gboolean value = g_key_file_get_boolean(file, G_KEY_FILE_DESKTOP_GROUP, key, &error);
  if (error != nullptr) {
    g_error_free(error);
    return false;
  }
  return !value;
}

// Desktops turn an entry off by writing Hidden=true (or, on GNOME,
// X-GNOME-Autostart-enabled=false) into the user's copy; the session then
// starts nothing, so it counts as no entry at all. An entry that cannot be
// read as a key file is still an entry.
bool IsTurnedOff(const std::filesystem::path& path) {
  GKeyFilePtr file(g_key_file_new());
  GErrorSlot error;
  if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_NONE, error.Out())) {
    dbgln_if(DebugArea::Shell, "session start entry ", path, " is no key file: ", error.Message());
    return false;
  }
  return g_key_file_get_boolean(file.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_HIDDEN,
                                nullptr) ||
         HasFalseKey(file.get(), kGnomeEnabledKey);
}

GText DesktopEntryText(const std::string& name, const TAutoStartCommand& command) {
  GKeyFilePtr file(g_key_file_new());
  g_key_file_set_string(file.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_TYPE,
                        G_KEY_FILE_DESKTOP_TYPE_APPLICATION);
  g_key_file_set_string(file.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_NAME,
                        name.c_str());
  g_key_file_set_string(file.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_EXEC,
                        DesktopExecLine(command.Program, command.Arguments).c_str());
  return GText(g_key_file_to_data(file.get(), nullptr, nullptr));
}

}  // namespace

bool AutoStartEntryActive(const std::string& name) {
  const auto path = EntryPath(name);
  std::error_code error;
  return path && std::filesystem::exists(*path, error) && !IsTurnedOff(*path);
}

void WriteAutoStartEntry(const std::string& name, const TAutoStartCommand& command) {
  const auto path = EntryPath(name);
  if (!path) {
    return;
  }
  g_mkdir_with_parents(path->parent_path().c_str(), kPrivateFolderMode);
  const GText text = DesktopEntryText(name, command);
  // Written whole to a temporary file and renamed over the entry, so a session
  // never finds half an entry.
  GErrorSlot error;
  if (!g_file_set_contents(path->c_str(), text.get(), -1, error.Out())) {
    dbgln_if(DebugArea::Shell, "cannot write session start entry: ", error.Message());
  }
}

void DeleteAutoStartEntry(const std::string& name) {
  const auto path = EntryPath(name);
  if (!path) {
    return;
  }
  std::error_code error;
  std::filesystem::remove(*path, error);
  if (error) {
    dbgln_if(DebugArea::Shell, "cannot remove session start entry ", *path, ": ", error.message());
  }
}
