#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whole-file reading and atomic replacement for small configuration files: a
// service of the host (platform/posix/PosixFileBytes on Linux).

enum class ReadOutcome { Read, Missing, Unreadable };

struct FileContent {
  ReadOutcome outcome = ReadOutcome::Missing;
  std::string bytes;
};

// Reads a regular file of at most MaxConfigFileBytes. A folder, a device, a
// pipe, a file without read permission or a larger file is Unreadable.
FileContent ReadConfigFile(const std::string& path);

inline constexpr std::size_t MaxConfigFileBytes = 16 * 1024 * 1024;

// Writes bytes to a temporary file in the same folder, flushes it to disk
// and renames it over path, so path always holds either the old or the new
// content. The temporary file has no name while it is written (where the file
// system allows), so a process killed meanwhile leaves nothing behind. An
// existing file's permission bits are kept on POSIX; on Windows the new file
// has the access list that the folder gives its files.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Writes bytes as a new file of the owner's alone at path, replacing a file or
// link of that name and never following a link. The system's reason when it
// cannot.
std::optional<std::string> WriteOwnerOnlyFile(const std::string& path, std::string_view bytes);
