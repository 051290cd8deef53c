#pragma once

#include <filesystem>

// The game window's title-bar buttons, one JPEG per state: main/<button>.jpg, _over.jpg and
// _down.jpg for setting (no down), bosskey, min, max, max_check and close.
void WriteGameButtons(const std::filesystem::path& folder, int scale);
