#pragma once

#include <chrono>
#include <filesystem>
#include <string>

// A download untouched this long is no longer running: a live transfer
// writes far more often, or libcurl abandons it as stalled.
inline constexpr std::chrono::minutes kStaleDownloadAge{10};

// Removes, from `folder`, what earlier installer downloads left and nothing
// writes to any more: partial files (`installerName` followed by ".part" and
// a suffix) and the installer itself, each a plain file last written before
// `staleBefore`. A link or a folder of such a name stays.
void RemoveStaleDownloads(const std::filesystem::path& folder, const std::string& installerName,
                          std::filesystem::file_time_type staleBefore);
