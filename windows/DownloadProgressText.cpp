#include "windows/DownloadProgressText.h"

#include <cmath>
#include <iterator>

namespace {

constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};

// bytes / unit in tenths, rounded half up, without overflow.
std::uint64_t TenthsOf(std::uint64_t bytes, std::uint64_t unit) {
  return bytes / unit * 10 + (bytes % unit * 10 + unit / 2) / unit;
}

}  // namespace

std::string ByteCountText(std::uint64_t bytes) {
  if (bytes < 1024) {
    return std::to_string(bytes) + " B";
  }
  std::uint64_t unit = 1024;
  std::size_t index = 0;
  // A count that rounds up to 1024.0 of a unit is shown in the next one.
  while (index + 1 < std::size(kUnits) && TenthsOf(bytes, unit) >= 10240) {
    unit *= 1024;
    ++index;
  }
  const std::uint64_t tenths = TenthsOf(bytes, unit);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + kUnits[index];
}

std::string ReceivedText(const TDownloadProgress& progress) {
  const std::string received = ByteCountText(progress.Received);
  return progress.Total > 0 ? received + " / " + ByteCountText(progress.Total) : received;
}

std::string RateText(const TDownloadProgress& progress) {
  return ByteCountText(static_cast<std::uint64_t>(std::llround(progress.BytesPerSecond))) + "/s";
}
