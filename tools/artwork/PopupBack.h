#pragma once

#include <filesystem>

// popup/back.jpg (258 x 160): the announcement window's framed panel, with a
// title strip of 26 px along the top and a round close mark inside 230,3 26 x 25.
void WritePopupBack(const std::filesystem::path& folder, int scale);
