#pragma once

#include <cstdint>
#include <string>

#include "windows/DownloadProgress.h"

// A byte count as the player reads it: "512 B", then binary units with one
// decimal ("1.5 KB", "12.3 MB", "2.0 GB"). The decimal point is always ".".
std::string ByteCountText(std::uint64_t bytes);

// "12.3 MB / 40.0 MB"; the received bytes alone while the total is unknown.
std::string ReceivedText(const TDownloadProgress& progress);

// "1.2 MB/s".
std::string RateText(const TDownloadProgress& progress);
