#pragma once

#include <filesystem>
#include <string>

// A new, empty folder in the system's temporary folder, named `prefix` and a
// random number; the caller removes it.
std::filesystem::path MakeTemporaryFolder(const std::string& prefix);
