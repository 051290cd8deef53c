#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The version that a Setup_XLWG installer names in its header (its line
// `version='1.0.0.5'`, before the packed program), or nothing when the file
// has no such header.
std::optional<std::string> SetupHeaderVersion(const std::filesystem::path& installer);

// Whether text is a version as releases write it: numbers joined by dots.
bool IsReleaseVersion(const std::string& text);
